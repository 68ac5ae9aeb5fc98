/*
 * Tests the path of a request through the bridge: its text is taken apart, its command is looked
 * up and run, and its reply is delivered as JSON text. Recording channels collect the answers in a
 * vector the test owns. Of the three runners one uses real threads, one drops the work and one
 * holds reading work back until told, so the tests fix the order of events without sleeping. The
 * main rule checked is that a request gets exactly one answer, also when its command throws or its
 * reply is dropped.
 */
#include "bridge/arguments.h"
#include "bridge/dispatcher.h"
#include "bridge/request.h"
#include "bridge/request_intake.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vellux::bridge {
namespace {

// Keeps every answer text a channel delivers, parsed, in the order they came.
class RecordingChannel final : public AnswerChannel {
 public:
  explicit RecordingChannel(std::vector<json>& answers) : answers_(answers) {}
  void deliver(const std::string& answerText) override { answers_.push_back(json::parse(answerText)); }

 private:
  // Must outlive the replies written into it: a reply dropped unanswered still delivers an error
  // when it is destroyed.
  std::vector<json>& answers_;
};

// The default id 7 is the one the expected texts below carry when a test does not choose its own.
PendingReply replyInto(std::vector<json>& answers, json id = 7) {
  return PendingReply(std::move(id), std::make_unique<RecordingChannel>(answers));
}

// Runs each task on its own thread and queues the finished ones for the test's "main loop" to answer.
class ThreadRunner final : public TaskRunner {
 public:
  // A worker still waiting at the fixture's gate would block this join for good, so a test that
  // sends "slow" has to open the gate before it ends.
  ~ThreadRunner() override {
    for (auto& thread : threads_) thread.join();
  }
  void run(RunsOn, std::function<Outcome()> work, PendingReply reply) override {
    // std::function accepts only copyable callables, while the reply is handed on by move; the
    // shared pointer lets the worker and the queued answer both carry it.
    auto shared = std::make_shared<PendingReply>(std::move(reply));
    threads_.emplace_back([this, work = std::move(work), shared]() mutable {
      // Run before the lock is taken, so a command held at the gate does not keep another from
      // queueing its outcome. The answer itself is left to deliver, so the vector of answers is
      // written on the test's thread alone.
      Outcome outcome = work();
      std::lock_guard lock(mutex_);
      finished_.emplace_back([shared, outcome = std::move(outcome)] { std::move(*shared).answer(outcome); });
      changed_.notify_all();
    });
  }
  void runThenOnMain(std::function<MainThreadStep()> work) override {
    threads_.emplace_back([this, work = std::move(work)] {
      MainThreadStep step = work();
      std::lock_guard lock(mutex_);
      finished_.push_back(std::move(step));
      changed_.notify_all();
    });
  }
  // Answers `count` requests in the order the workers finished.
  void deliver(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      std::function<void()> next;
      {
        std::unique_lock lock(mutex_);
        // The condition also covers a worker that finished before this wait began. With fewer jobs
        // running than `count` asks for, the wait would never end.
        changed_.wait(lock, [this] { return !finished_.empty(); });
        next = std::move(finished_.front());
        finished_.pop_front();
      }
      // Called after the lock is released, so workers can queue more results while this one is
      // answered.
      next();
    }
  }

 private:
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> finished_;
};

// Drops every job it is given, as a runner stopped at exit would.
class DroppingRunner final : public TaskRunner {
 public:
  // The reply parameter is destroyed unanswered as the call ends, and that is what sends its
  // error.
  void run(RunsOn, std::function<Outcome()>, PendingReply) override {}
  void runThenOnMain(std::function<MainThreadStep()>) override {}
};

// Keeps the work it is given until the test runs it, in whatever order the test likes.
class HeldWorkRunner final : public TaskRunner {
 public:
  // In order of arrival, so an index names a request. Entries stay here after they have run, which
  // keeps the other indexes valid.
  std::vector<std::function<MainThreadStep()>> held;
  void run(RunsOn, std::function<Outcome()> work, PendingReply reply) override { std::move(reply).answer(work()); }
  void runThenOnMain(std::function<MainThreadStep()> work) override { held.push_back(std::move(work)); }
};

std::unique_ptr<AnswerChannel> channelInto(std::vector<json>& answers) {
  return std::make_unique<RecordingChannel>(answers);
}

// A null value counts as missing, and so does any key when the record is an array. Other wrong
// types are named in the sentence, scalars with their value: 5 gives "integer `5`", while an empty
// array gives just "sequence".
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

// Leaving the key out is a success that holds no value, so ok() alone does not say whether a name
// was given. A value of the wrong type is still an error, worded as for a required string.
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

// Nothing is converted and nothing is reported: the text "true", the number 1 and a missing key
// all read as false.
TEST(Arguments, FlagIsTrueOnlyForJsonTrue) {
  const Arguments args("window|listen_close_requests",
                       {{"yes", true}, {"no", false}, {"text", "true"}, {"number", 1}, {"null", nullptr}});
  EXPECT_TRUE(args.flag("yes"));
  for (const char* key : {"no", "text", "number", "null", "missing"}) EXPECT_FALSE(args.flag(key)) << key;
}

// A table with one command for each way a request can go: an answer on the main thread, a wait on
// the blocking pool, a standard exception on the pool, and a thrown value that is no exception
// object on the main thread.
class DispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table.add({"echo_now", RunsOn::MainThread, [](const Arguments& a) {
                 auto text = a.requiredString("text");
                 return text ? Outcome::value(text.value()) : Outcome::error(text.error());
               }});
    table.add({"wait_then_echo", RunsOn::BlockingPool, [this](const Arguments& a) {
                 auto text = a.requiredString("text");
                 // Only the text "slow" waits, so a test can let a second request overtake the
                 // first. The flag in the wait condition covers a gate that was opened before the
                 // worker got here.
                 if (text.value() == "slow") {
                   std::unique_lock lock(gateMutex);
                   gate.wait(lock, [this] { return gateOpen; });
                 }
                 return Outcome::value(text.value());
               }});
    table.add({"explode", RunsOn::Pool, [](const Arguments&) -> Outcome { throw std::runtime_error("disk on fire"); }});
    // An int carries no what() text, so the expected error for this command can only say that it
    // failed unexpectedly.
    table.add({"explode_now", RunsOn::MainThread, [](const Arguments&) -> Outcome { throw 42; }});
  }
  // The flag changes under the mutex, so a worker cannot check it, miss the notification and then
  // sleep forever.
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
  std::vector<json> answers;
  dispatcher.dispatch("echo_now", {{"text", "hi"}}, replyInto(answers, 3));
  ASSERT_EQ(answers.size(), 1u);
  // Comparing the dumped text checks the order of the keys as well: ok, value, id.
  EXPECT_EQ(answers[0].dump(), R"({"ok":true,"value":"hi","id":3})");
}

// The lookup is exact: a capital letter, a trailing space or an empty name is refused, and so is a
// window operation this table does not hold. No deliver is needed, since the refusal is there when
// dispatch returns.
TEST_F(DispatcherTest, RefusesNamesOutsideTheTableWithoutRunningAnything) {
  Dispatcher dispatcher(table, runner);
  for (const std::string name : {"nope", "Echo_now", "echo_now ", "", "window|set_size"}) {
    std::vector<json> answers;
    dispatcher.dispatch(name, json::object(), replyInto(answers));
    ASSERT_EQ(answers.size(), 1u) << name;
    EXPECT_EQ(answers[0]["error"], "Command " + name + " not allowed by ACL");
  }
}

TEST_F(DispatcherTest, CommandsInFlightFinishInAnyOrder) {
  Dispatcher dispatcher(table, runner);
  std::vector<json> answers;
  dispatcher.dispatch("wait_then_echo", {{"text", "slow"}}, replyInto(answers, 1));
  dispatcher.dispatch("wait_then_echo", {{"text", "fast"}}, replyInto(answers, 2));
  // The gate is still shut, so the one result that can arrive is that of "fast", although it was
  // sent second.
  runner.deliver(1);
  openGate();
  runner.deliver(1);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].dump(), R"({"ok":true,"value":"fast","id":2})");
  EXPECT_EQ(answers[1].dump(), R"({"ok":true,"value":"slow","id":1})");
}

// The cases cover a plain answer, both kinds of throw, work that the runner drops and a name that
// is refused before the runner matters.
TEST_F(DispatcherTest, EveryRequestIsAnsweredExactlyOnceEvenWhenItsCommandThrowsOrIsDropped) {
  DroppingRunner dropping;
  struct Case {
    const char* command;
    TaskRunner* runner;
    std::string error;  // empty for a successful answer
  };
  const Case cases[] = {
      {"echo_now", &runner, ""},
      {"explode", &runner, "The command explode failed: disk on fire"},
      {"explode_now", &runner, "The command explode_now failed unexpectedly."},
      {"wait_then_echo", &dropping, "The command ended without an answer."},
      {"unknown", &dropping, "Command unknown not allowed by ACL"},
  };
  for (const auto& c : cases) {
    std::vector<json> answers;
    {
      // The dispatcher is gone before the answers are counted, so a second answer sent while it is
      // torn down would show up too.
      Dispatcher dispatcher(table, *c.runner);
      dispatcher.dispatch(c.command, {{"text", "t"}}, replyInto(answers));
      // Only pool work is queued on the thread runner; waiting for a result of a main-thread
      // command would hang. The runner is compared first, so find, whose result is dereferenced,
      // is asked only for commands the table holds.
      if (c.runner == &runner && table.find(c.command)->runsOn != RunsOn::MainThread) runner.deliver(1);
    }
    ASSERT_EQ(answers.size(), 1u) << c.command;
    EXPECT_EQ(answers[0]["id"], 7) << c.command;
    EXPECT_EQ(answers[0]["ok"], c.error.empty()) << c.command;
    if (!c.error.empty()) {
      EXPECT_EQ(answers[0]["error"], c.error) << c.command;
    }
  }
}

// The replies are local to each step, so one left pending has sent its error before the texts are
// compared. The first answer counts and later ones are ignored.
TEST(PendingReply, AnswersOnceWhateverHappensToIt) {
  using Step = std::function<void(std::vector<json>&)>;
  struct Case {
    const char* label;
    Step step;
    std::vector<std::string> expected;  // the answers' texts, in order
  };
  const std::string answered = R"({"ok":true,"value":"a","id":7})";
  const std::string unanswered = R"({"ok":false,"error":"The command ended without an answer.","id":7})";
  const Case cases[] = {
      {"answered", [](std::vector<json>& a) { replyInto(a).answer(Outcome::value("a")); }, {answered}},
      {"answered twice",
       [](std::vector<json>& a) {
         PendingReply reply = replyInto(a);
         std::move(reply).answer(Outcome::value("a"));
         std::move(reply).answer(Outcome::value("b"));
       },
       {answered}},
      {"written ahead, then answered twice",
       [](std::vector<json>& a) {
         PendingReply reply = replyInto(a);
         // Writing the text ahead does not use the reply up: it can still be answered afterwards,
         // and when it is dropped instead it sends the error, as the next case shows.
         const std::string text = reply.written(Outcome::value("a"));
         std::move(reply).answerWritten(text);
         std::move(reply).answerWritten(text);
         std::move(reply).answer(Outcome::value("b"));
       },
       {answered}},
      {"written ahead, then dropped",
       [](std::vector<json>& a) {
         const PendingReply reply = replyInto(a);
         (void)reply.written(Outcome::value("a"));
       },
       {unanswered}},
      {"dropped", [](std::vector<json>& a) { (void)replyInto(a); }, {unanswered}},
      {"moved, then answered",
       [](std::vector<json>& a) {
         PendingReply first = replyInto(a);
         // The obligation to answer moves along: `first` is destroyed too, yet adds no error of
         // its own.
         PendingReply second = std::move(first);
         std::move(second).answer(Outcome::value("a"));
       },
       {answered}},
      {"replaced while pending",
       [](std::vector<json>& a) {
         PendingReply reply = replyInto(a, 1);
         // Assigning over a pending reply answers the old one, id 1, with the error at once; the
         // new one, id 7, is then answered normally, so two texts are expected in that order.
         reply = replyInto(a);
         std::move(reply).answer(Outcome::value("a"));
       },
       {R"({"ok":false,"error":"The command ended without an answer.","id":1})", answered}},
  };
  for (const auto& c : cases) {
    std::vector<json> answers;
    c.step(answers);
    std::vector<std::string> texts;
    for (const auto& answer : answers) texts.push_back(answer.dump());
    EXPECT_EQ(texts, c.expected) << c.label;
  }
}

// The id goes back with the JSON type it came with, here a number, null or a string. The lone byte
// e9 is not valid UTF-8, and the outcome decides what becomes of it.
TEST(PendingReply, AnswerTextKeepsTheBytesOrRefusesThem) {
  EXPECT_EQ(answerText(Outcome::value(json::array({"a"})), 1), R"({"ok":true,"value":["a"],"id":1})");
  EXPECT_EQ(answerText(Outcome::null(), nullptr), R"({"ok":true,"value":null,"id":null})");
  EXPECT_EQ(answerText(Outcome::error("No such file or directory (os error 2)"), "x"),
            R"j({"ok":false,"error":"No such file or directory (os error 2)","id":"x"})j");
  // A value is never altered to make it fit: it is refused.
  EXPECT_EQ(answerText(Outcome::value("caf\xe9.md"), 1),
            R"({"ok":false,"error":"The command's answer is not valid UTF-8 and cannot be sent unchanged.","id":1})");
  // An error sentence is only read: its stray byte is shown as U+FFFD.
  EXPECT_EQ(answerText(Outcome::error("caf\xe9"), 1), "{\"ok\":false,\"error\":\"caf\xef\xbf\xbd\",\"id\":1}");
}

// Only the command is required: a missing id becomes null and missing args become an empty object.
// Anything that is not an object with a string `cmd` gets the same sentence.
TEST(Request, TakesTheRequestApartOrRefusesIt) {
  const auto full = parseRequest(R"({"id":4,"cmd":"read_text_file","args":{"path":"/a.md"}})");
  ASSERT_TRUE(full.ok());
  EXPECT_EQ(full.value().id, 4);
  EXPECT_EQ(full.value().command, "read_text_file");
  EXPECT_EQ(full.value().args.dump(), R"({"path":"/a.md"})");

  const auto bare = parseRequest(R"({"cmd":"window|query"})");
  ASSERT_TRUE(bare.ok());
  EXPECT_TRUE(bare.value().id.is_null());
  EXPECT_EQ(bare.value().args, json::object());

  for (const char* text : {"", "not json", "[]", R"({"id":1})", R"({"id":1,"cmd":5})", "\"read_text_file\""}) {
    const auto refused = parseRequest(text);
    ASSERT_FALSE(refused.ok()) << text;
    EXPECT_EQ(refused.error(), "The request is not a valid command request.") << text;
  }
}

// A request whose arrays and objects nest `levels` deep, the request's own object counted.
std::string nestedRequest(size_t levels, const std::string& after = "") {
  // The request and its args object are two of the levels, so 256 levels need 254 nested arrays.
  // `levels` must be at least 2, or the unsigned subtraction wraps round to a huge count.
  return R"({"id":5,"cmd":"echo_now","args":{"text":)" + std::string(levels - 2, '[') + std::string(levels - 2, ']') +
         "}" + after + "}";
}

// 256 is the last depth accepted and 257 the first refused. The two large depths would exhaust the
// stack of a reader that calls itself once for each level, and the id must still be found in them.
TEST(Request, RefusesNestingDeeperThanTheLimitWithoutCrashing) {
  EXPECT_TRUE(parseRequest(nestedRequest(256)).ok());
  for (const size_t levels : {257, 50000, 2000000}) {
    const auto refused = parseRequest(nestedRequest(levels));
    ASSERT_FALSE(refused.ok()) << levels;
    EXPECT_EQ(refused.error(),
              "The request is not a valid command request: its arrays and objects nest more than 256 levels deep.");
    EXPECT_EQ(readRequestId(nestedRequest(levels)), 5);
  }
}

// The id lets a refusal reach the right caller. Only an `id` key of the outermost object counts:
// in the second case the nested 3 and 4 are passed over for "last", and an `id` inside a string is
// no key. The scan accepts text broken after the id, but gives null when the text is broken before
// it, as with the missing comma, or when the id is an array or a malformed number such as 01.
TEST(Request, ReadsTheIdOfATextItCannotTakeApart) {
  struct Case {
    std::string text;
    json id;
  };
  const std::vector<Case> cases{
      {R"({"id":12,"cmd":"save_text_file","args":{"content":"\ud800"}})", 12},  // a lone surrogate
      {R"( { "cmd" : "x", "args" : {"p":"\udc00", "id": 3, "q": [1, {"id": 4}]} , "id" : "last" })", "last"},
      {R"({"id":9,"cmd":"read_text_file","args":{"path":"/a.)", 9},
      {"{\"id\":-1.5e3,\"cmd\":\"caf\xe9\"}", -1500.0},
      {R"({"k\"ey":"\"id\":1","id":true,})", true},
      {R"({"id":[1],"cmd":)", nullptr},
      {"{\"id\":\"caf\xe9\",\"cmd\":}", nullptr},  // an id that cannot travel back as JSON text
      {R"({"id":01,"cmd":)", nullptr},
      {R"({"cmd":"x" "id":2})", nullptr},
      {R"([{"id":1}])", nullptr},
      {R"("id":1)", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    // Checks that each text really is one that cannot be parsed, the situation in which the id is
    // read separately.
    EXPECT_FALSE(parseRequest(c.text).ok()) << c.text;
    EXPECT_EQ(readRequestId(c.text), c.id) << c.text;
  }
}

// Sends requests through an intake whose reading work is held back, so a test chooses the order in
// which texts are read. The dispatcher is built from `held`, which therefore has to be declared
// before it.
class RequestIntakeTest : public DispatcherTest {
 protected:
  HeldWorkRunner held;
  Dispatcher dispatcher{table, held};
  std::vector<json> answers;

  // Runs the held work on another thread in the order given, then its main-thread steps here.
  void finishInOrder(const std::vector<size_t>& order) {
    std::vector<TaskRunner::MainThreadStep> steps;
    std::thread worker([&] {
      for (const size_t i : order) steps.push_back(held.held[i]());
    });
    // The worker fills `steps` and is joined before they are run, so no lock is needed and the
    // steps run on the test's thread, which plays the main thread.
    worker.join();
    for (auto& step : steps) step();
  }
};

TEST_F(RequestIntakeTest, ReadsOffTheMainThreadAndDispatchesInTheOrderTextsArrived) {
  RequestIntake intake(dispatcher);
  intake.receive(R"({"id":1,"cmd":"echo_now","args":{"text":"first"}})", channelInto(answers));
  intake.receive(R"({"id":2,"cmd":"echo_now","args":{"text":"\ud800"}})", channelInto(answers));
  // This text carries the fixed id 5 of nestedRequest, not 3, and its 300 levels are over the
  // limit of 256.
  intake.receive(nestedRequest(300), channelInto(answers));
  intake.receive(R"({"id":4,"cmd":"echo_now","args":{"text":"last"}})", channelInto(answers));
  EXPECT_TRUE(answers.empty()) << "nothing is read while the text arrives";
  ASSERT_EQ(held.held.size(), 4u);

  // The later requests are read first; they wait for the first one's turn.
  finishInOrder({3, 2, 1});
  EXPECT_TRUE(answers.empty());
  // The first request's turn releases the three already read, so all four answers come now, in
  // order of arrival, the refusals in their places among them.
  finishInOrder({0});
  std::vector<std::string> texts;
  for (const auto& answer : answers) texts.push_back(answer.dump());
  EXPECT_EQ(
      texts,
      (std::vector<std::string>{
          R"({"ok":true,"value":"first","id":1})",
          R"({"ok":false,"error":"The request is not a valid command request.","id":2})",
          R"({"ok":false,"error":"The request is not a valid command request: its arrays and objects nest more than 256 levels deep.","id":5})",
          R"({"ok":true,"value":"last","id":4})",
      }));
}

TEST_F(RequestIntakeTest, AnswersWhatIsStillWaitingWhenItGoes) {
  {
    RequestIntake intake(dispatcher);
    intake.receive(R"({"id":1,"cmd":"echo_now","args":{"text":"a"}})", channelInto(answers));
    intake.receive(R"({"id":2,"cmd":"echo_now","args":{"text":"b"}})", channelInto(answers));
    finishInOrder({1});  // read, but waiting for the first one's turn
  }
  // Both were answered as the intake went: the second, read but waiting, and the first, whose text
  // had not been read at all.
  ASSERT_EQ(answers.size(), 2u);
  for (const auto& answer : answers) EXPECT_EQ(answer["error"], "The command ended without an answer.");
  finishInOrder({0});  // too late: nobody is left to answer
  EXPECT_EQ(answers.size(), 2u);
}

}  // namespace
}  // namespace vellux::bridge
