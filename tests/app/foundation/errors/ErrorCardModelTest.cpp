/*
 * Exercises the error card, which turns an error into texts, a symbol and a row of buttons, and
 * the banner that picks which open error to show. A card combines three inputs: the error, the
 * error centre that holds open errors and retries per area, and the services that open links or
 * load packages. The tests set these up, compare the resulting buttons as one string, then perform
 * an action and look at the fakes, the centre and the log. Performing an action may clear the
 * error's area in the centre, which in turn moves the banner on. QML reaches the same behaviour
 * through properties and signals, which are tested beside the C++ callbacks.
 */
#include <QCoreApplication>
#include <QFileInfo>
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "ErrorCardTestSupport.h"
#include "app/foundation/errors/ErrorBannerModel.h"
#include "app/foundation/errors/ErrorCardModel.h"
#include "app/foundation/errors/ErrorCenter.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using Kind = AppErrorKind;
using Action = AppErrorAction;
using quendal::testing::CardFakes;
using quendal::testing::TempAppEnvironment;

namespace {

// The buttons as "<action>=<label>", the primary one marked with "*", joined by " | ".
std::string describe(const ErrorCardModel &card)
{
    QStringList parts;
    for (const ErrorCardButton &b : card.buttons()) {
        // Every description also checks the identifiers, so each test that compares buttons covers
        // them without further lines.
        EXPECT_EQ(b.identifier, "error.action." + b.action.logText());
        // A primary retry reads "retry*=Try again". No buttons at all give an empty string.
        parts.append(b.action.logText() + (b.primary ? "*" : "") + "=" + b.label);
    }
    return parts.join(" | ").toStdString();
}


// Gives each test its own environment, centre and fakes. The helper connects a card to them and
// sets the error last; tests that need a store, a readiness service or a settings page replace the
// services afterwards.
class ErrorCard : public ::testing::Test {
protected:
    // A card over its own centre and the fakes, without a package store.
    void setUpCard(ErrorCardModel &card, const AppError &error)
    {
        card.setCenter(&center);
        card.setServices(fakes.bare());
        card.setError(error);
    }

    // Declared first, so it is built before the centre and the fakes and destroyed after them.
    TempAppEnvironment env;
    ErrorCenter center;
    CardFakes fakes;
};

} // namespace

TEST_F(ErrorCard, ShowsTheAvailableActionsWithTheirLabels)
{
    enum Services { bare, store, settingsPage };
    // One row of the table. The defaults describe a plain card with no retry, handler or extra
    // actions, and a row departs from them only where its name says so.
    struct Case {
        const char *name;
        ErrorArea area;
        Kind kind;
        Services services = bare;
        bool compact = false;
        bool ownRetry = false;
        bool centreRetry = false;
        bool onAction = false;
        QList<Action> extra = {};
        std::string expected;
    };
    // A button appears only if something can carry it out: retry needs a callback of the card or
    // the centre, downloadPackage a store or a handler, back a handler. In the row with extras the
    // defaults come first, the repeated retry is dropped, and compact removes report even though
    // it was asked for, which leaves retry, skip and loadLevel. The retry label depends on area
    // and kind: serverUnreachable reads "Reconnect" in race and "Try again" in package.
    const std::vector<Case> cases = {
        {"compact check without any retry", ErrorArea::check, Kind::checkFailed(), bare, true, false, false, false, {}, ""},
        {"centre's retry", ErrorArea::check, Kind::checkFailed(), bare, false, false, true, false, {},
         "retry*=Try again | report=Report a problem"},
        {"own retry", ErrorArea::check, Kind::checkFailed(), bare, false, true, false, false, {},
         "retry*=Try again | report=Report a problem"},
        {"report is never primary", ErrorArea::check, Kind::checkFailed(), bare, false, false, false, false, {},
         "report=Report a problem"},
        {"settings where the platform has a page", ErrorArea::microphone, Kind::micDenied(), settingsPage, false, false,
         false, false, {}, "openSettings*=Open Settings"},
        {"no settings page on the desktop", ErrorArea::microphone, Kind::micDenied(), bare, false, false, false, false,
         {}, ""},
        {"package outside a package store", ErrorArea::package, Kind::packageMissing(), bare, false, false, false, false,
         {}, ""},
        {"package with a store", ErrorArea::package, Kind::packageMissing(), store, false, false, false, false, {},
         "downloadPackage*=Load language package"},
        {"package with the screen's handler", ErrorArea::package, Kind::packageMissing(), bare, false, false, false,
         true, {}, "downloadPackage*=Load language package"},
        {"race reconnects", ErrorArea::race, Kind::raceConnectionLost(), bare, false, false, true, false, {},
         "retry*=Reconnect"},
        {"race server", ErrorArea::race, Kind::serverUnreachable(), bare, false, false, true, false, {},
         "retry*=Reconnect | report=Report a problem"},
        {"no stations", ErrorArea::race, Kind::raceNoStations(), bare, false, false, true, false, {},
         "retry*=Try again"},
        {"reset failed", ErrorArea::race, Kind::raceResetFailed(), bare, false, false, true, false, {},
         "retry*=Try again"},
        {"unreachable outside race", ErrorArea::package, Kind::serverUnreachable(), bare, false, true, false, false, {},
         "retry*=Try again | report=Report a problem"},
        {"back needs the handler", ErrorArea::race, Kind::raceRoomFull(), bare, false, false, false, false, {}, ""},
        {"back with the handler", ErrorArea::race, Kind::raceRoomFull(), bare, false, false, false, true, {},
         "back*=Back"},
        {"extra after the defaults, each once", ErrorArea::check, Kind::checkFailed(), bare, true, true, false, true,
         {Action::skip(), Action::loadLevel("B1"), Action::retry(), Action::report()},
         "retry*=Try again | skip=Skip | loadLevel=Download"},
        {"unreadable store, compact", ErrorArea::storage, Kind::storeUnreadable("words"), bare, true, false, false,
         false, {}, ""},
        {"unreadable store", ErrorArea::storage, Kind::storeUnreadable("words"), bare, false, false, false, false, {},
         "report=Report a problem"},
        {"no defaults, extra report", ErrorArea::translate, Kind::translateFailed(), bare, false, false, false, false,
         {Action::report()}, "report=Report a problem"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new centre for each row, so that a retry registered by one row can't add a button to
        // the next.
        ErrorCenter caseCentre;
        if (c.centreRetry)
            caseCentre.setRetry(c.area, [] {});
        ErrorCardModel card;
        card.setCenter(&caseCentre);
        // The settingsPage rows start from the bare services and gain only the address, so no
        // package store comes along with it.
        ErrorCardServices services = c.services == store ? fakes.withStore() : fakes.bare();
        if (c.services == settingsPage)
            services.settingsUrl = QUrl("settings://quendal");
        card.setServices(services);
        card.setCompact(c.compact);
        if (c.ownRetry)
            card.setRetry([] {});
        if (c.onAction)
            card.setOnAction([](const Action &) {});
        card.setExtra(c.extra);
        card.setError(AppError(c.area, c.kind));
        EXPECT_EQ(describe(card), c.expected);
    }
}

TEST_F(ErrorCard, TextsSymbolAndIdentifiers)
{
    ErrorCardModel card;
    EXPECT_FALSE(card.hasError());
    EXPECT_TRUE(card.buttons().isEmpty());
    // The last argument makes the error quiet, which empties the hint but leaves title and symbol
    // in place.
    setUpCard(card, AppError(ErrorArea::microphone, Kind::micUnavailable(), "device busy", true));
    EXPECT_EQ(card.identifier(), "error.microphone");
    EXPECT_EQ(card.title(), "The microphone does not start");
    EXPECT_EQ(card.hint(), ""); // quiet: no hint
    EXPECT_EQ(card.systemImage(), "mic.slash.fill");
    EXPECT_FALSE(card.showsClose());

    card.setError(AppError(ErrorArea::microphone, Kind::micUnavailable()));
    EXPECT_EQ(card.hint(), "Another app may be using it (call, voice memo). Close it and try again.");
    // The callback is what makes the close button appear; the card offers none without it.
    card.setOnDismiss([] {});
    EXPECT_TRUE(card.showsClose());
    EXPECT_EQ(card.closeIdentifier(), "error.dismiss");
    EXPECT_EQ(card.closeLabel(), "Close");

    // Symbols are shared by groups of kinds. storeUnreadable gets the general triangle although
    // saveFailed, also about stored data, gets the drive.
    const std::vector<std::pair<Kind, QString>> symbols = {
        {Kind::serverStatus(503), "wifi.exclamationmark"},
        {Kind::offline(), "wifi.exclamationmark"},
        {Kind::raceResetFailed(), "wifi.exclamationmark"},
        {Kind::diskFull(0), "externaldrive.badge.exclamationmark"},
        {Kind::saveFailed("words"), "externaldrive.badge.exclamationmark"},
        {Kind::sentenceAudioMissing("B1"), "arrow.down.circle"},
        {Kind::packageLoading(), "arrow.down.circle"},
        {Kind::micDenied(), "mic.slash.fill"},
        {Kind::checkFailed(), "exclamationmark.triangle.fill"},
        {Kind::storeUnreadable("words"), "exclamationmark.triangle.fill"},
    };
    for (const auto &[kind, symbol] : symbols)
        EXPECT_EQ(errorCardSymbol(kind), symbol) << kind.caseText().toStdString();

    // The report button carries its symbol and the texts QML reads.
    card.setError(AppError(ErrorArea::storage, Kind::storeUnreadable("words")));
    // Stops the test if the button is missing, because the next line indexes the list.
    ASSERT_EQ(card.buttons().size(), 1);
    EXPECT_EQ(card.buttons()[0].systemImage, "exclamationmark.bubble");
    // Takes the way QML does, through the row model behind the property, and so checks the role
    // names as well as the values.
    const QVariantMap map = card.property("buttons").value<RecordListModel *>()->get(0);
    EXPECT_EQ(map.value("identifier").toString(), "error.action.report");
    EXPECT_TRUE(map.value("report").toBool());
    EXPECT_FALSE(map.value("primary").toBool());
}

TEST_F(ErrorCard, ExtraActionsFromQmlTexts)
{
    ErrorCardModel card;
    setUpCard(card, AppError(ErrorArea::content, Kind::contentMissing("dialog 4")));
    // Without a handler skip and loadLevel would not be offered. This flag counts as one.
    card.setProperty("handlesActions", true);
    // The level follows a colon. "fly" is no known action and "loadLevel:" has an empty level, so
    // both are dropped and don't come back when the property is read.
    card.setProperty("extra", QStringList({"skip", "loadLevel:C1", "fly", "loadLevel:"}));
    EXPECT_EQ(card.extra(), QList<Action>({Action::skip(), Action::loadLevel("C1")}));
    EXPECT_EQ(card.property("extra").toStringList(), QStringList({"skip", "loadLevel:C1"}));
    EXPECT_EQ(describe(card), "report=Report a problem | skip=Skip | loadLevel=Download");
}

TEST_F(ErrorCard, PerformLogsTheChoiceThenActs)
{
    ErrorCardModel card;
    setUpCard(card, AppError(ErrorArea::microphone, Kind::micDenied()));
    // The bare services have no settings page, so the address is added to give openSystemSettings
    // something to open.
    ErrorCardServices services = fakes.bare();
    services.settingsUrl = QUrl("settings://quendal");
    card.setServices(services);
    card.perform(Action::openSystemSettings());
    EXPECT_EQ(fakes.opener->opened, QList<QUrl>({QUrl("settings://quendal")}));

    // Retry: the card's own first, otherwise the centre's for the area (which clears it).
    int centreRetries = 0;
    center.setRetry(ErrorArea::check, [&] { ++centreRetries; });
    const AppError failed(ErrorArea::check, Kind::checkFailed());
    // Reported to the centre as well as set on the card, so that the check below can see the retry
    // clear the area.
    center.report(failed);
    card.setError(failed);
    card.perform(Action::retry());
    EXPECT_EQ(centreRetries, 1);
    EXPECT_FALSE(center.openError(ErrorArea::check).has_value());
    int ownRetries = 0;
    card.setRetry([&] { ++ownRetries; });
    // With both callbacks present only the card's own runs, so the centre's count stays at 1.
    card.perform(Action::retry());
    EXPECT_EQ(ownRetries, 1);
    EXPECT_EQ(centreRetries, 1);

    // Skip and back do nothing without the screen's handler.
    card.perform(Action::skip());
    std::vector<Action> handled;
    card.setOnAction([&](const Action &a) { handled.push_back(a); });
    card.perform(Action::back());
    EXPECT_EQ(handled, std::vector<Action>({Action::back()}));

    EXPECT_EQ(env.logLines(), QStringList({"I mic: card micDenied: openSettings", "E check: checkFailed",
                                          "I check: card checkFailed: retry", "I check: retry",
                                          "I check: card checkFailed: retry", "I check: card checkFailed: skip",
                                          "I check: card checkFailed: back"}));
}

TEST_F(ErrorCard, PackageActionsReachTheStoreOrTheScreen)
{
    const AppError missing(ErrorArea::package, Kind::packageMissing());
    const AppError levelMissing(ErrorArea::voice, Kind::sentenceAudioMissing("B1"));

    {
        SCOPED_TRACE("store only: download now, then the area is cleared");
        ErrorCardModel card;
        setUpCard(card, missing);
        // Replaces the bare services from setUpCard, which have no store to download with.
        card.setServices(fakes.withStore());
        center.report(missing);
        card.perform(Action::downloadPackage());
        ASSERT_EQ(fakes.store->downloads.size(), 1u);
        // The request reaches the store as false with an empty optional, not with a second value
        // of false.
        EXPECT_EQ(fakes.store->downloads[0], std::make_pair(false, std::optional<bool>()));
        EXPECT_FALSE(center.openError(ErrorArea::package).has_value());

        // The same path for a level: the store receives "B1" from the action, and the voice area
        // is cleared rather than the package area.
        center.report(levelMissing);
        card.setError(levelMissing);
        card.perform(Action::loadLevel("B1"));
        EXPECT_EQ(fakes.store->levels, std::vector<QString>({"B1"}));
        EXPECT_FALSE(center.openError(ErrorArea::voice).has_value());
    }
    {
        SCOPED_TRACE("readiness: asked after the clear, so an error it reports stays");
        ErrorCardModel card;
        setUpCard(card, missing);
        card.setServices(fakes.withReadiness());
        center.report(missing);
        card.perform(Action::downloadPackage());
        // The request is posted, not made at once. The area is already clear at this point, so an
        // error reported by the request itself would not be wiped out.
        EXPECT_TRUE(fakes.readiness->requests.empty());
        EXPECT_FALSE(center.openError(ErrorArea::package).has_value());
        // Delivers the posted request now, since no event loop runs in the test.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(fakes.readiness->requests, std::vector<bool>({false}));
        // The fakes are shared by the three blocks, so this is still the one download from the
        // first block. Readiness takes precedence over the store.
        EXPECT_EQ(fakes.store->downloads.size(), 1u); // not the store as well
    }
    {
        SCOPED_TRACE("the screen's handler: handed on, nothing cleared");
        ErrorCardModel card;
        setUpCard(card, missing);
        card.setServices(fakes.withReadiness());
        QSignalSpy requested(&card, &ErrorCardModel::actionRequested);
        // Switches the card to handing actions on as signals, even though readiness and a store
        // are there to serve them.
        card.setProperty("handlesActions", true);
        center.report(missing);
        card.perform(Action::downloadPackage());
        card.perform(Action::loadLevel("A2"));
        // Flushes posted events first, so a request wrongly sent to readiness would be counted
        // below.
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(requested.count(), 2);
        // The signal carries the action's log text and its level as separate arguments.
        EXPECT_EQ(requested[1], QVariantList({"loadLevel", "A2"}));
        EXPECT_TRUE(center.openError(ErrorArea::package).has_value());
        // Both counts are left over from the earlier blocks and show that neither service was
        // called again.
        EXPECT_EQ(fakes.readiness->requests.size(), 1u);
        EXPECT_EQ(fakes.store->levels.size(), 1u);
    }
}

TEST_F(ErrorCard, ACentreThatGoesAwayLeavesTheSharedOne)
{
    ErrorCardModel card;
    // Held by a pointer so the centre can be destroyed while the card still refers to it.
    auto own = std::make_unique<ErrorCenter>();
    own->setRetry(ErrorArea::check, [] {});
    card.setCenter(own.get());
    card.setServices(fakes.bare());
    // Compact leaves out the report button, so the description depends on the centre's retry
    // alone.
    card.setCompact(true);
    card.setError(AppError(ErrorArea::check, Kind::checkFailed()));
    EXPECT_EQ(describe(card), "retry*=Try again");
    QSignalSpy changed(&card, &ErrorCardModel::changed);
    // The card must notice the destruction by itself, fall back to the shared centre and announce
    // the change once.
    own.reset();
    EXPECT_EQ(&card.center(), &ErrorCenter::shared());
    EXPECT_EQ(changed.count(), 1);
    // The shared centre belongs to the whole process and may hold a retry set elsewhere, so the
    // expectation asks it instead of assuming there is none.
    EXPECT_EQ(describe(card), ErrorCenter::shared().hasRetry(ErrorArea::check) ? "retry*=Try again" : "");
}

TEST_F(ErrorCard, QmlFlagsTurnIntoSignals)
{
    ErrorCardModel card;
    setUpCard(card, AppError(ErrorArea::check, Kind::checkFailed()));
    QSignalSpy retried(&card, &ErrorCardModel::retryRequested);
    QSignalSpy dismissed(&card, &ErrorCardModel::dismissRequested);
    card.dismiss(); // no close button: nothing
    EXPECT_EQ(dismissed.count(), 0);

    // These flags stand in for the C++ callbacks: they make the buttons available, and pressing
    // them emits a signal.
    card.setProperty("ownRetry", true);
    card.setProperty("dismissible", true);
    EXPECT_EQ(describe(card), "retry*=Try again | report=Report a problem");
    card.trigger(0);
    // The card has two buttons, so index 7 is out of range and has to be ignored. The counts below
    // would show a second retry.
    card.trigger(7); // no such button
    card.dismiss();
    EXPECT_EQ(retried.count(), 1);
    EXPECT_EQ(dismissed.count(), 1);
    // The error was given to the card alone, and neither retry nor dismiss enters it in the
    // centre's history.
    EXPECT_TRUE(center.history().empty());
}

TEST_F(ErrorCard, ReportButtonSavesThePrivateReportAndOpensItsFolder)
{
    const AppError unreadable(ErrorArea::storage, Kind::storeUnreadable("words"), "decoding «Hallo»");
    {
        // The report reads the settings of the centre's container: none before one is attached.
        ErrorCardModel early;
        setUpCard(early, unreadable);
        EXPECT_FALSE(early.report().has_value());
        EXPECT_FALSE(early.shareReport());
    }
    // Attaching a container gives the report its settings. It comes before the new card is set up,
    // so that card can build its report straight away.
    center.attach(std::make_shared<quendal::testing::FakeServices>(env.settings()));
    ErrorCardModel card;
    setUpCard(card, unreadable);
    ASSERT_TRUE(card.report().has_value());
    // The file name "words" is replaced by «…» in the header, so the report names the kind of
    // error without its payload.
    EXPECT_EQ(card.report()->header().first(), "reason: storage storeUnreadable(file: «…»)");

    // Report is the only button for this error, so it sits at index 0.
    card.trigger(0);
    // The file name is derived from the report's creation time, so it has to be asked from the
    // same report that was saved.
    const QString path = env.path("Reports/" + ProblemReport::fileName(card.report()->created()));
    EXPECT_TRUE(QFileInfo::exists(path));
    // The folder is opened, not the file in it.
    EXPECT_EQ(fakes.opener->opened, QList<QUrl>({QUrl::fromLocalFile(env.path("Reports"))}));
    EXPECT_TRUE(env.logLines().last().startsWith("I app: problem report written ("));

    // The report is made again whenever the card is rebuilt, and not at all when compact. A
    // change in the centre that leaves the buttons as they are is not announced to the view.
    QSignalSpy changed(&card, &ErrorCardModel::changed);
    const Instant first = card.report()->created();
    env.time().advance(std::chrono::seconds(5));
    // An error in another area still rebuilds this card. The report's time moves by the 5 seconds
    // the clock was advanced, while changed stays silent because the buttons are the same.
    center.report(AppError(ErrorArea::race, Kind::offline()));
    EXPECT_EQ(card.report()->created().secondsSince(first), 5);
    EXPECT_EQ(changed.count(), 0);
    card.setCompact(true);
    EXPECT_FALSE(card.report().has_value());
}

TEST_F(ErrorCard, BannerShowsTheFirstOpenAreaInPriorityOrder)
{
    ErrorBannerModel banner;
    QSignalSpy changed(&banner, &ErrorBannerModel::errorChanged);
    // The order of this list is the priority. The package error wins below although the check
    // error was reported first, and race is not in the list, so its error is ignored.
    banner.setAreas({ErrorArea::package, ErrorArea::check});
    const AppError check(ErrorArea::check, Kind::checkFailed());
    const AppError package(ErrorArea::package, Kind::packageMissing());
    center.report(check);
    center.report(package);
    center.report(AppError(ErrorArea::race, Kind::offline()));
    EXPECT_FALSE(banner.isShown()); // no centre, no banner

    // Errors reported earlier are picked up as soon as the centre is set; no new report is needed.
    banner.setCenter(&center);
    EXPECT_EQ(banner.error(), package);
    EXPECT_EQ(banner.property("area").toString(), "package");

    // Loading the package from the banner's card clears its area: the check error shows next.
    ErrorCardModel card;
    card.setCenter(&center);
    card.setServices(fakes.withStore());
    card.setError(*banner.error());
    // The card's close button doesn't touch the centre itself. It calls the banner, which clears
    // the area it is showing.
    card.setOnDismiss([&] { banner.dismiss(); });
    ASSERT_EQ(describe(card), "downloadPackage*=Load language package");
    // The download clears the package area in the centre, and the banner moves on to the check
    // error without being told by the card.
    card.trigger(0);
    EXPECT_EQ(fakes.store->downloads.size(), 1u);
    EXPECT_EQ(banner.error(), check);

    // A new error of the same area is a change too.
    const QString id = banner.property("errorId").toString();
    // Compares with the count so far, because the steps above have already caused changes.
    const int before = changed.count();
    // Same area and same kind, but a new error with its own id. Comparing only area and kind would
    // miss it.
    center.report(AppError(ErrorArea::check, Kind::checkFailed()));
    EXPECT_EQ(changed.count(), before + 1);
    EXPECT_NE(banner.property("errorId").toString(), id);

    // Closing the card clears the area; nothing of the banner's areas is left open.
    card.setError(*banner.error());
    card.dismiss();
    EXPECT_FALSE(banner.isShown());
    // Without an error the property is an invalid QVariant, which QML sees as undefined.
    EXPECT_EQ(banner.property("error"), QVariant());
    EXPECT_TRUE(center.openError(ErrorArea::race).has_value());

    // "nowhere" is no area and is dropped. The race error has been open since the start, so the
    // banner shows it at once.
    banner.setProperty("areas", QStringList({"race", "nowhere"}));
    EXPECT_EQ(banner.areas(), QList<ErrorArea>({ErrorArea::race}));
    EXPECT_TRUE(banner.isShown());
}

TEST_F(ErrorCard, ButtonRowsChangeOneByOne)
{
    ErrorCardModel card;
    RecordListModel &rows = *card.buttonModel();
    // Watches the model's signals during the whole test and aborts on the first one that doesn't
    // fit its rows.
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    card.setRetry([] {});
    card.setOnAction([](const Action &) {});
    setUpCard(card, AppError(ErrorArea::check, Kind::checkFailed()));
    ASSERT_EQ(describe(card), "retry*=Try again | report=Report a problem");
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.data(rows.index(0), rows.role("primary")), true);
    EXPECT_EQ(rows.data(rows.index(1), rows.role("identifier")), "error.action.report");

    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
    // Retry and report hold rows 0 and 1, so skip is inserted at row 2 and the other rows stay
    // where they are.
    card.setExtra({Action::skip()});
    ASSERT_EQ(inserted.count(), 1);
    // The arguments of rowsInserted are parent, first and last, so index 1 is the first new row.
    EXPECT_EQ(inserted[0][1].toInt(), 2);
    // Only row 1 is removed, and skip moves up from row 2 to row 1.
    card.setCompact(true); // the report button goes
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 1);
    EXPECT_EQ(rows.get(1).value("action"), "skip");
    card.clearError();
    EXPECT_EQ(rows.rowCount(), 0);
    // Even clearing the card removes rows instead of resetting the model, so a view keeps its
    // remaining delegates through each change.
    EXPECT_EQ(reset.count(), 0);
}

TEST_F(ErrorCard, WithoutItsOwnServicesACardTakesThoseOfItsCentresContainer)
{
    ErrorCardModel card;
    // setServices is left out on purpose here: the card must then look up services through its
    // centre.
    card.setCenter(&center);
    card.setError(AppError(ErrorArea::package, Kind::packageMissing()));
    // No container: the desktop's opener alone, so no package action.
    EXPECT_EQ(card.services().urlOpener, UrlOpener::system());
    EXPECT_EQ(describe(card), "");

    auto container = std::make_shared<quendal::testing::CardContainer>(env.settings());
    container->card = fakes.withStore();
    center.attach(container);
    // Set again after the container is attached, so the buttons are worked out with its store at
    // hand.
    card.setError(AppError(ErrorArea::package, Kind::packageMissing()));
    EXPECT_EQ(card.services().urlOpener, fakes.opener);
    EXPECT_EQ(describe(card), "downloadPackage*=Load language package");

    // A container that keeps the default gives its own package store and the desktop's opener.
    ErrorCenter other;
    auto plain = std::make_shared<quendal::testing::FakeServices>(env.settings());
    other.attach(plain);
    // Changing the centre changes the services too, because the card has none of its own. The
    // store now comes from the second container and the opener is the system's again.
    card.setCenter(&other);
    EXPECT_EQ(card.services().models, plain->modelStore);
    EXPECT_EQ(card.services().urlOpener, UrlOpener::system());
}
