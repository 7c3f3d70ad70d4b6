// Links open only as http or https, through the opener's argument list; service answers reach the
// frame loop in the frame they are due, even from a late worker.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/core/Log.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/ServiceQueue.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServiceWorker.h"
#include "support/RecordingOpener.h"
#include "support/RunGame.h"

namespace wc::test {
namespace {

// Checks which addresses LinkOpener accepts, what its opener process receives, and when
// ServiceQueue runs answers. The link fixture puts its own command into the shared ServiceSettings
// and looks for a marker file, which shows whether that process ran. The queue tests reserve a
// ticket with Expect and a due time, hand over the callback with Answer, from the test or from a
// ServiceWorker job, and run what is due by passing a time to RunDue.
TEST(LinkOpenerTest, OnlyWebAddressesWithAHostAreOpenable) {
    struct Case {
        const char* url;
        bool openable;
    };
    for (const Case c : {Case{"https://video.example.com/@wheeliecity", true}, Case{"HTTP://example.com", true},
                         Case{"http://example.com/a?b=c&d=e", true}, Case{"file:///etc/passwd", false},
                         Case{"javascript:alert(1)", false}, Case{"ftp://example.com", false}, Case{"https://", false},
                         Case{"https:///etc", false}, Case{"https://example.com/a b", false},
                         Case{"https://example.com/\n--new-window", false}, Case{"-https://example.com", false},
                         Case{"", false}}) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(LinkOpener::IsOpenable(c.url), c.openable);
    }
}

class LinkOpenerRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = ServiceSettings::Current();
        marker = std::filesystem::temp_directory_path() / ("wc-link-" + std::to_string(::getpid()));
        std::filesystem::remove(marker);
        ServiceSettings::Current().linkOpener = RecordingOpener(marker);
    }
    void TearDown() override {
        // Puts the whole settings object back, so a test may replace linkOpener again without
        // affecting later tests.
        ServiceSettings::Current() = saved;
        std::filesystem::remove(marker);
    }
    ServiceSettings saved;
    std::filesystem::path marker;
};

TEST_F(LinkOpenerRunTest, AnAddressGoesToTheOpenerAsOneArgumentUntouched) {
    // A shell would act on the quotes, $(...), ; and |, so the marker holds these exact characters
    // only if none read the address.
    const std::string url = "https://example.com/x?a=1;$(touch${IFS}nope)&b='2'|rm";
    EXPECT_TRUE(LinkOpener::OpenURL(url));
    // The opener is a process of its own, so its file may appear after OpenURL has returned.
    ASSERT_TRUE(WaitForFile(marker));
    EXPECT_EQ(ReadFile(marker.string()), url);
}

TEST_F(LinkOpenerRunTest, AnyOtherSchemeIsRefusedWithAWarningAndNothingStarts) {
    LogCapture log;
    EXPECT_FALSE(LinkOpener::OpenURL("file:///etc/passwd"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "file:///etc/passwd"));
    // A started opener would need time to write, so a missing marker means something only after a
    // pause.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(LinkOpenerRunTest, AnOpenerThatWaitsForTheBrowserHoldsUpNoServiceAnswer) {
    ServiceQueue::Reset();
    ServiceSettings::Current().linkOpener = {"sh", "-c", "sleep 3"};
    ASSERT_TRUE(LinkOpener::OpenURL("https://example.com"));
    bool answered = false;
    const auto ticket = ServiceQueue::Expect(0);
    // The job answers on the worker thread. If waiting for the opener took up that thread,
    // RunDue(1) would be stuck for the 3 seconds of the sleep and break the 1 second limit below.
    ServiceWorker::Post([ticket, &answered] { ServiceQueue::Answer(ticket, [&answered] { answered = true; }); });
    const auto start = std::chrono::steady_clock::now();
    ServiceQueue::RunDue(1);
    EXPECT_TRUE(answered);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(ServiceQueueTest, AnswersRunWhenDueInTheOrderTheyFallDueWaitingForALateWorker) {
    ServiceQueue::Reset();
    std::vector<int> ran;
    const auto late = ServiceQueue::Expect(0.2);
    const auto early = ServiceQueue::Expect(0.1);
    ServiceWorker::Post([late, &ran] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ServiceQueue::Answer(late, [&ran] { ran.push_back(2); });
    });
    // Due at 0.1, this runs before the answer due at 0.2, though its ticket was taken second. At
    // 0.05 neither is due; at 0.25 both are.
    ServiceQueue::Answer(early, [&ran] { ran.push_back(1); });
    ServiceQueue::RunDue(0.05);
    EXPECT_TRUE(ran.empty()) << "nothing is due yet";
    ServiceQueue::RunDue(0.25);  // waits for the worker's answer
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(ServiceQueue::pending(), 0u);
}

} // namespace
} // namespace wc::test
