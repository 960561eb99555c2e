// The practice parts cannot be made without the services they run on: leaving one out does not
// compile (they used to be checked, or not at all, when the part was made).
#include <memory>
#include <type_traits>

#include "app/foundation/settings/AppSettings.h"
#include "app/practice/DrillSession.h"
#include "app/practice/PracticeBand.h"
#include "app/practice/PracticePipeline.h"
#include "app/practice/PracticeResultStage.h"

namespace quendal {
namespace {

// The braces are tested inside a requires expression on a template parameter, so a combination
// that does not compile makes the concept false instead of stopping the build.
template <class S>
concept Band = requires(PracticeSession &session, PracticeResultStage &result, RibbonEngine &ribbon, AppSettings &settings) {
    S{.session = session, .result = result, .ribbon = ribbon, .settings = settings};
};
// Differs from Band only in the missing ribbon, so a false result here can be put down to that one
// service.
template <class S>
concept BandWithoutRibbon = requires(PracticeSession &session, PracticeResultStage &result, AppSettings &settings) {
    S{.session = session, .result = result, .settings = settings};
};
template <class S>
concept BandWithoutSettings = requires(PracticeSession &session, PracticeResultStage &result, RibbonEngine &ribbon) {
    S{.session = session, .result = result, .ribbon = ribbon};
};
// Names just the turn and the models: the stores, ribbon and clock that the pipeline can also take
// may be left out.
template <class S> concept Pipeline = requires(SpeakingTurn &turn, SpeechModels &models) {
    S{.turn = turn, .models = models};
};
template <class S> concept PipelineWithoutModels = requires(SpeakingTurn &turn) { S{.turn = turn}; };
template <class S> concept Drill = requires(std::shared_ptr<AudioInput> input, ReferenceSpeaker &speaker) {
    S{.input = input, .speaker = speaker};
};
template <class S> concept DrillWithoutSpeaker = requires(std::shared_ptr<AudioInput> input) { S{.input = input}; };

static_assert(!std::is_default_constructible_v<PracticeBand::Services>);
// The positive checks give the negative ones their meaning: without them a renamed field would
// make every concept false and the negated asserts would still pass.
static_assert(Band<PracticeBand::Services>);
static_assert(!BandWithoutRibbon<PracticeBand::Services>);
static_assert(!BandWithoutSettings<PracticeBand::Services>);
static_assert(!std::is_default_constructible_v<PracticeResultStage::Services>);
static_assert(!std::is_default_constructible_v<PracticePipeline::Services>);
static_assert(Pipeline<PracticePipeline::Services>);
static_assert(!PipelineWithoutModels<PracticePipeline::Services>);
// Rules out an empty set of services; the two lines below then show that input and speaker
// suffice, and that input alone does not.
static_assert(!std::is_default_constructible_v<DrillSession::Services>);
static_assert(Drill<DrillSession::Services>);
static_assert(!DrillWithoutSpeaker<DrillSession::Services>);
// A null pointer is not a service.
static_assert(!std::is_constructible_v<PracticePipeline::Services, SpeakingTurn *, SpeechModels *>);

} // namespace
} // namespace quendal
