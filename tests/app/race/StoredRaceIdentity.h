#pragma once
// A race client's identity as the race environment makes it: the stored token and country.
#include "app/race/client/RaceClient.h"
#include "app/race/client/RaceIdentity.h"

namespace quendal::testing {

inline RaceClient::Identity storedRaceIdentity(AppSettings &settings, LearnLanguage language = LearnLanguage::de)
{
    const RaceIdentity stored(settings);
    return {stored.storedToken(), stored.storedCountry(), language};
}

} // namespace quendal::testing
