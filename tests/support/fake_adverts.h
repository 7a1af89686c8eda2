// An advert service for tests: records every call, and loads at once or never, as the test says.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/adverts.h"

struct FakeAdverts : fm::AdvertService {
    struct Log {
        bool pauseOption = false;
        std::vector<std::string> initialised;  // application identifiers
        std::vector<std::string> created;      // ad-unit identifiers
        int destroyed = 0, loads = 0, shows = 0;
        bool network = true;  // loads succeed
        fm::Interstitial* latest = nullptr;
    };

    struct Ad : fm::Interstitial {
        explicit Ad(std::shared_ptr<Log> l) : log(std::move(l)) {}
        ~Ad() override {
            if (log->latest == this) log->latest = nullptr;
        }
        void SubscribeClosed(fm::AdEventHandler h) override { closed = std::move(h); }
        void Load(const fm::AdRequest&) override {
            ++log->loads;
            loaded = log->network;
        }
        bool IsLoaded() const override { return loaded && !gone; }
        void Show() override {
            if (!IsLoaded()) return;
            ++log->shows;
            loaded = false;
        }
        void Destroy() override { gone = true, ++log->destroyed; }
        // The player closes the advert; the handler may destroy this object.
        void Close() {
            auto h = closed;
            if (h) h(*this, fm::AdEventArgs{});
        }
        std::shared_ptr<Log> log;
        fm::AdEventHandler closed;
        bool loaded = false, gone = false;
    };

    std::shared_ptr<Log> log = std::make_shared<Log>();

    void SetiOSAppPauseOnBackground(bool pause) override { log->pauseOption = pause; }
    void Initialize(const std::string& id) override { log->initialised.push_back(id); }
    std::unique_ptr<fm::Interstitial> CreateInterstitial(const std::string& unit) override {
        log->created.push_back(unit);
        auto ad = std::make_unique<Ad>(log);
        log->latest = ad.get();
        return ad;
    }
    int advertsShown() const override { return log->shows; }

    // Installs a fresh fake as the game's service and gives its log.
    static std::shared_ptr<Log> Install(bool network) {
        auto fake = std::make_unique<FakeAdverts>();
        fake->log->network = network;
        auto log = fake->log;
        fm::SetAdverts(std::move(fake));
        return log;
    }
};
