#include "bridge/arguments.h"
#include "bridge/dispatcher.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vellux::bridge {
namespace {

// Runs each task on its own thread and queues the answers for the test's "main loop" to deliver.
class ThreadRunner final : public TaskRunner {
 public:
  ~ThreadRunner() override {
    for (auto& thread : threads_) thread.join();
  }
  void run(RunsOn, std::function<Outcome()> work, Reply done) override {
    threads_.emplace_back([this, work = std::move(work), done = std::move(done)]() mutable {
      Outcome outcome = work();
      std::lock_guard lock(mutex_);
      finished_.emplace_back([done = std::move(done), outcome = std::move(outcome)] { done(outcome); });
      changed_.notify_all();
    });
  }
  // Delivers `count` answers in the order the workers finished.
  void deliver(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      std::function<void()> next;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !finished_.empty(); });
        next = std::move(finished_.front());
        finished_.pop_front();
      }
      next();
    }
  }

 private:
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> finished_;
};

TEST(Arguments, ReadsStringsAndReportsMissingOrMistypedKeys) {
  struct Case {
    json record;
    std::string expected;  // the value read, or the error sentence
  };
  const std::string prefix = "invalid args `path` for command `read_text_file`: ";
  const std::vector<Case> cases{
      {{{"path", "/tmp/a.md"}}, "/tmp/a.md"},
      {json::object(), prefix + "command read_text_file missing required key path"},
      {{{"path", nullptr}}, prefix + "command read_text_file missing required key path"},
      {{{"path", 5}}, prefix + "invalid type: integer `5`, expected a string"},
      {{{"path", -1.5}}, prefix + "invalid type: floating point `-1.5`, expected a string"},
      {{{"path", true}}, prefix + "invalid type: boolean `true`, expected a string"},
      {{{"path", json::array()}}, prefix + "invalid type: sequence, expected a string"},
      {{{"path", json::object()}}, prefix + "invalid type: map, expected a string"},
      {json::array(), prefix + "command read_text_file missing required key path"},
  };
  for (const auto& c : cases) {
    const auto result = Arguments("read_text_file", c.record).requiredString("path");
    EXPECT_EQ(result.ok() ? result.value() : result.error(), c.expected) << c.record.dump();
  }
}

TEST(Arguments, OptionalStringTreatsAMissingKeyAsNull) {
  const Arguments missing("relocate_markdown_document", json::object());
  ASSERT_TRUE(missing.optionalString("name").ok());
  EXPECT_FALSE(missing.optionalString("name").value().has_value());

  const Arguments given("relocate_markdown_document", {{"name", "b.md"}});
  EXPECT_EQ(given.optionalString("name").value(), "b.md");

  const Arguments wrong("relocate_markdown_document", {{"name", 3}});
  EXPECT_EQ(
      wrong.optionalString("name").error(),
      "invalid args `name` for command `relocate_markdown_document`: invalid type: integer `3`, expected a string");
}

class DispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table.add({"echo_now", RunsOn::MainThread, [](const Arguments& a) {
                 auto text = a.requiredString("text");
                 return text ? Outcome::value(text.value()) : Outcome::error(text.error());
               }});
    table.add({"wait_then_echo", RunsOn::BlockingPool, [this](const Arguments& a) {
                 auto text = a.requiredString("text");
                 if (text.value() == "slow") {
                   std::unique_lock lock(gateMutex);
                   gate.wait(lock, [this] { return gateOpen; });
                 }
                 return Outcome::value(text.value());
               }});
    table.add({"explode", RunsOn::Pool, [](const Arguments&) -> Outcome { throw std::runtime_error("disk on fire"); }});
  }
  void openGate() {
    std::lock_guard lock(gateMutex);
    gateOpen = true;
    gate.notify_all();
  }

  CommandTable table;
  ThreadRunner runner;
  std::mutex gateMutex;
  std::condition_variable gate;
  bool gateOpen = false;
};

TEST_F(DispatcherTest, MainThreadCommandsAnswerBeforeDispatchReturns) {
  Dispatcher dispatcher(table, runner);
  std::vector<std::string> answers;
  dispatcher.dispatch("echo_now", {{"text", "hi"}},
                      [&](Outcome o) { answers.push_back(o.result().get<std::string>()); });
  EXPECT_EQ(answers, std::vector<std::string>{"hi"});
}

TEST_F(DispatcherTest, RefusesNamesOutsideTheTableWithoutRunningAnything) {
  Dispatcher dispatcher(table, runner);
  for (const std::string name : {"nope", "Echo_now", "echo_now ", ""}) {
    std::string error;
    dispatcher.dispatch(name, json::object(), [&](Outcome o) { error = o.message(); });
    EXPECT_EQ(error, "Command " + name + " not allowed by ACL");
  }
}

TEST_F(DispatcherTest, CommandsInFlightFinishInAnyOrder) {
  Dispatcher dispatcher(table, runner);
  std::vector<std::string> order;
  dispatcher.dispatch("wait_then_echo", {{"text", "slow"}}, [&](Outcome o) { order.push_back(o.result()); });
  dispatcher.dispatch("wait_then_echo", {{"text", "fast"}}, [&](Outcome o) { order.push_back(o.result()); });
  runner.deliver(1);
  openGate();
  runner.deliver(1);
  EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
}

TEST_F(DispatcherTest, AFailureInsideAWorkerBecomesAnErrorAnswer) {
  Dispatcher dispatcher(table, runner);
  std::optional<Outcome> answer;
  dispatcher.dispatch("explode", json::object(), [&](Outcome o) { answer = o; });
  runner.deliver(1);
  ASSERT_TRUE(answer.has_value());
  EXPECT_FALSE(answer->ok());
  EXPECT_EQ(answer->message(), "The command explode failed: disk on fire");
}

TEST(Outcome, ReplyCarriesEitherTheValueOrTheError) {
  EXPECT_EQ(Outcome::value(json::array({"a"})).toReply().dump(), R"({"ok":true,"value":["a"]})");
  EXPECT_EQ(Outcome::null().toReply().dump(), R"({"ok":true,"value":null})");
  EXPECT_EQ(Outcome::error("No such file or directory (os error 2)").toReply().dump(),
            R"j({"ok":false,"error":"No such file or directory (os error 2)"})j");
}

}  // namespace
}  // namespace vellux::bridge
