#include "core/state_hash.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <type_traits>
#include <variant>

#include "platform/engine.h"
#include "platform/number_text.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace {

class Hasher {
  public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) h_ = (h_ ^ p[i]) * 0x100000001b3ull;
    }
    void Text(const std::string& s) {
        Number(static_cast<uint64_t>(s.size()));  // the length first, so "ab"+"c" is not "a"+"bc"
        Bytes(s.data(), s.size());
    }
    template <class T>
    void Number(T v) {
        static_assert(std::is_arithmetic_v<T>);
        Bytes(&v, sizeof v);
    }
    void Floats(std::initializer_list<float> values) {
        for (float v : values) Number(fm::FloatBits(v));
    }
    void Tint(const fm::Color& c) { Floats({c.r, c.g, c.b, c.a}); }
    void Picture(const fm::SpriteRef& sprite) { Text(sprite ? sprite->path : std::string()); }
    uint64_t value() const { return h_; }

  private:
    uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace

std::string StateHash(const nlohmann::json& dump, const fm::Engine& engine,
                      const fm::PreferencesStore& saves) {
    Hasher h;
    // The JSON object keeps its keys sorted, so the order in which contributors wrote them does
    // not matter.
    h.Text(dump.dump());

    for (const fm::SceneObject* o : engine.AllObjects()) {
        h.Text(o->name);
        h.Text(o->tag);
        h.Number(static_cast<uint8_t>(o->activeSelf()));
        const fm::Vec3 p = o->localPosition(), r = o->localEulerAngles(), s = o->localScale();
        h.Floats({p.x, p.y, p.z, r.x, r.y, r.z, s.x, s.y, s.z});
        // A tag per kind of component, so an image and a sprite of the same picture differ.
        if (const auto* image = o->GetComponent<fm::Image>()) {
            h.Number('I');
            h.Picture(image->sprite);
            h.Tint(image->color);
        }
        if (const auto* sprite = o->GetComponent<fm::SpriteRenderer>()) {
            h.Number('S');
            h.Picture(sprite->sprite);
            h.Tint(sprite->color);
        }
        if (const auto* text = o->GetComponent<fm::UIText>()) {
            h.Number('T');
            h.Text(text->text);
            h.Tint(text->color);
        }
        if (const auto* text = o->GetComponent<fm::WorldText>()) {
            h.Number('W');
            h.Text(text->text);
            h.Tint(text->color);
        }
        if (const auto* slider = o->GetComponent<fm::Slider>()) {
            h.Number('L');
            h.Floats({slider->value()});
        }
    }

    for (const auto& [key, value] : saves.Values()) {
        h.Text(key);
        // The type's index goes in first, so a value stored under another type gives another hash.
        h.Number(static_cast<uint8_t>(value.index()));
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>)
                    h.Text(v);
                else if constexpr (std::is_same_v<T, float>)
                    h.Floats({v});
                else
                    h.Number(v);
            },
            value);
    }

    // Sixteen digits and the terminator. Leading zeros are kept: a value of 0x2a ends in "2a"
    // after fourteen zeros.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h.value()));
    return text;
}
