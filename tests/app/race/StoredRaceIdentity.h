#pragma once
// A race client's identity as the race environment makes it: the stored token and country.
#include "app/race/client/RaceClient.h"
#include "app/race/client/RaceIdentity.h"

namespace quendal::testing {

inline RaceClient::Identity storedRaceIdentity(LearnLanguage language = LearnLanguage::de)
{
    return {RaceIdentity::storedToken(), RaceIdentity::storedCountry(), language};
}

} // namespace quendal::testing
