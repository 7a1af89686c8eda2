# cmake --install into a prefix of its own, the installed binary reading its content from there, then the
# uninstall target's script taking every installed file away again. The install writes its own manifest
# (the component's), so a developer's install_manifest.txt is left alone.
set(prefix "${SCRATCH}/prefix")
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND "${CMAKE_COMMAND}" -DCMAKE_INSTALL_PREFIX=${prefix} -DCMAKE_INSTALL_COMPONENT=Unspecified
                        -P "${BUILD}/cmake_install.cmake"
                OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "install failed (${result})")
endif()
set(manifest "${BUILD}/install_manifest_Unspecified.txt")

execute_process(COMMAND "${prefix}/bin/forward-march" --version OUTPUT_VARIABLE version RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT version MATCHES "content: ${prefix}/share/forward-march\n")
  message(FATAL_ERROR "the installed binary does not read its own content (${result}):\n${version}")
endif()

# A file the install did not put there stays, and so does the folder that holds it.
file(WRITE "${prefix}/share/forward-march/player-notes.txt" "mine")
execute_process(COMMAND "${CMAKE_COMMAND}" -DBUILD=${BUILD} -DMANIFEST=${manifest} -P "${UNINSTALL}"
                OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "uninstall failed (${result})")
endif()
file(STRINGS "${manifest}" installed)
foreach(file ${installed})
  if(EXISTS "${file}")
    message(FATAL_ERROR "uninstall left ${file}")
  endif()
endforeach()
if(NOT EXISTS "${prefix}/share/forward-march/player-notes.txt" OR EXISTS "${prefix}/share/forward-march/art")
  message(FATAL_ERROR "uninstall took a file it did not install, or left the art folder")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
file(REMOVE "${manifest}")
