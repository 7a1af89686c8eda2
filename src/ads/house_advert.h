// The advert service the application runs with: the game's own poster, or none at all (`--no-ads`).
#pragma once

#include <memory>

#include "platform/adverts.h"

std::unique_ptr<fm::AdvertService> MakeAdvertService(bool offline);
