#include "ads/house_advert.h"

#include <string>
#include <vector>

#include "ads/app_settings.h"
#include "core/back_key.h"
#include "core/game_manager.h"
#include "core/palette.h"
#include "core/texts.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace {

// The poster's plate, in the interface language of the moment.
std::vector<std::string> Caption() {
    return {Tr("advert.title"), Tr("advert.line")};
}

}  // namespace

namespace fm {

namespace {
double Clock() {
    return Engine::Exists() ? Engine::Current().clock().unscaled : 0.0;
}
}  // namespace

struct HouseAdverts::Shared {
    Look look;
    int shown = 0;
};

namespace {

// One house advert. Its state is shared with the close button of its overlay, which holds it weakly:
// a press on the button of an advert already destroyed only clears the overlay away.
class HouseInterstitial : public Interstitial {
  public:
    explicit HouseInterstitial(std::shared_ptr<HouseAdverts::Shared> shared)
        : state_(std::make_shared<State>()) {
        state_->shared = std::move(shared);
        state_->self = this;
    }
    ~HouseInterstitial() override { state_->self = nullptr; }

    void SubscribeClosed(AdEventHandler handler) override { state_->closed = std::move(handler); }

    void Load(const AdRequest&) override {
        if (state_->destroyed || state_->loading) return;
        state_->loading = true;
        state_->readyAt = Clock() + state_->shared->look.loadSeconds;
    }

    bool IsLoaded() const override {
        return state_->loading && !state_->destroyed && !state_->used && Clock() >= state_->readyAt;
    }

    void Show() override {
        if (!IsLoaded() || !Engine::Exists()) return;
        state_->used = true;
        state_->overlay = &BuildOverlay();
        ++state_->shared->shown;
    }

    void Destroy() override {
        state_->destroyed = true;
        state_->closed = {};
        RemoveOverlay(*state_);
    }

  private:
    struct State {
        std::shared_ptr<HouseAdverts::Shared> shared;
        Interstitial* self = nullptr;
        AdEventHandler closed;
        double readyAt = 0;
        bool loading = false, used = false, destroyed = false;
        Ref<SceneObject> overlay;
    };

    static void RemoveOverlay(State& s) {
        if (!Engine::Exists()) return;
        if (SceneObject* o = s.overlay.get()) fm::Destroy(*o);
        s.overlay = {};
    }

    // The close button: the overlay goes, then the closed event is raised. The handler is taken out
    // first and called last, since it may destroy this advert.
    static void Close(const std::weak_ptr<State>& weak, Ref<SceneObject> overlay) {
        if (Engine::Exists())
            if (SceneObject* o = overlay.get()) fm::Destroy(*o);
        auto s = weak.lock();
        if (!s || s->destroyed || !s->self) return;
        s->overlay = {};
        AdEventHandler handler = s->closed;
        Interstitial* sender = s->self;
        if (handler) handler(*sender, AdEventArgs{});
    }

    SceneObject& BuildOverlay() {
        const HouseAdverts::Look& look = state_->shared->look;
        Engine& e = Engine::Current();
        SceneObject& root = e.CreateObject(HouseAdverts::kRootName);
        root.SurviveSceneLoads();
        root.AddComponent<Canvas>().sortOrder = look.sortOrder;

        // The backdrop fills any screen shape and keeps every press away from the game beneath.
        SceneObject& back = e.CreateObject("Backdrop", &root);
        back.AddComponent<UIRect>().Fill();
        back.AddComponent<Image>().color = palette::kInk;

        // The canvas is never smaller than the reference, so the picture at that size is always whole.
        SceneObject& pic = e.CreateObject("Picture", &root);
        pic.AddComponent<UIRect>().size = Canvas::kReference;
        pic.AddComponent<Image>().SetSprite(look.picture);

        const std::vector<std::string> lines = look.caption ? look.caption() : std::vector<std::string>{};
        const float titleSize = 64, lineSize = 34, gap = 10;
        float height = 0;
        for (size_t i = 0; i < lines.size(); ++i) height += (i == 0 ? titleSize : lineSize) * 1.2f;
        height += gap * (lines.empty() ? 0 : static_cast<float>(lines.size() - 1));
        float top = (Canvas::kReference.y * 0.5f - look.captionY) + height * 0.5f;
        for (size_t i = 0; i < lines.size(); ++i) {
            const float size = i == 0 ? titleSize : lineSize;
            const float h = size * 1.2f;
            SceneObject& line = e.CreateObject("Caption" + std::to_string(i), &pic);
            auto& r = line.AddComponent<UIRect>();
            r.size = {1100, h};
            line.SetLocalPosition({look.captionX - Canvas::kReference.x * 0.5f, top - h * 0.5f, 0});
            auto& t = line.AddComponent<UIText>();
            t.text = lines[i];
            t.fontSize = size;
            t.bold = i == 0;
            t.outline = true;
            t.color = i == 0 ? palette::kGoldLight : palette::kOffWhite;
            top -= h + gap;
        }

        SceneObject& close = e.CreateObject(HouseAdverts::kCloseName, &root);
        auto& cr = close.AddComponent<UIRect>();
        cr.anchorMin = cr.anchorMax = cr.pivot = {1, 1};
        cr.size = {112, 112};
        close.SetLocalPosition({-28, -28, 0});
        close.AddComponent<Image>().SetSprite(look.closeSprite);
        std::weak_ptr<State> weak = state_;
        Ref<SceneObject> overlay(root);
        close.AddComponent<Button>().onClick = [weak, overlay] { Close(weak, overlay); };
        // The back key of a phone closes it too, as it closes any interstitial.
        root.AddComponent<BackAction>().action = [weak, overlay] { Close(weak, overlay); };
        return root;
    }

    std::shared_ptr<State> state_;
};

}  // namespace

HouseAdverts::HouseAdverts(Look look) : shared_(std::make_shared<Shared>()) {
    shared_->look = std::move(look);
}

std::unique_ptr<Interstitial> HouseAdverts::CreateInterstitial(const std::string&) {
    return std::make_unique<HouseInterstitial>(shared_);
}

int HouseAdverts::advertsShown() const {
    return shared_->shown;
}

}  // namespace fm

std::unique_ptr<fm::AdvertService> MakeAdvertService(bool offline) {
    if (offline) return std::make_unique<fm::OfflineAdverts>();
    fm::HouseAdverts::Look look;
    look.picture = "Ads/HouseAd";
    look.closeSprite = "UI/BtnClose";
    look.caption = Caption;
    look.loadSeconds = AppSettings::Current().houseAdvertLoadSeconds;
    return std::make_unique<fm::HouseAdverts>(look);
}
