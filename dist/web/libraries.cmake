# SDL2, SDL2_image, SDL2_mixer, SDL2_ttf and freetype as static WebAssembly libraries, with nlohmann-json's
# headers beside them: what scripts/web builds into FM_WEB_LIBS. The targets have the desktop build's names.
set(FM_WEB_LIBS "" CACHE PATH "Folder of the libraries built for the web (scripts/web)")
if(NOT EXISTS "${FM_WEB_LIBS}/lib/libSDL2.a")
  message(FATAL_ERROR "FM_WEB_LIBS (${FM_WEB_LIBS}) holds no libraries built for the web: run scripts/web")
endif()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${FM_WEB_LIBS}/include")

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE "${FM_WEB_LIBS}/include/SDL2" "${FM_WEB_LIBS}/include")
target_link_libraries(PkgConfig::SDL2 INTERFACE
  "${FM_WEB_LIBS}/lib/libSDL2_image.a" "${FM_WEB_LIBS}/lib/libSDL2_mixer.a" "${FM_WEB_LIBS}/lib/libSDL2_ttf.a"
  "${FM_WEB_LIBS}/lib/libfreetype.a" "${FM_WEB_LIBS}/lib/libSDL2.a")

# The experimental coroutine header of this standard library (platform/coroutine.h) warns that it goes;
# EM_ASM blocks name their arguments $0, $1.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension)
