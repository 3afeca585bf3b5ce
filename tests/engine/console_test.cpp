// The debug console.
#include "engine_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace zal_testing;

// A listener for commands that records what it is offered as "command=argument" and gives back the
// fixed answer from its constructor, so a test can tell both that it was asked and what its answer
// led to.
class Target : public Zal::CShellSystem {
 public:
  Target(Zal::CBase* base, bool takes) : CShellSystem(base), takes_(takes) {}
  bool onCommand(const QString& command, const QVariant& argument) override {
    // An invalid QVariant converts to an empty string, so "help" without an argument is recorded
    // as "help=".
    seen << command + "=" + argument.toString();
    return takes_;
  }
  QStringList seen;

 private:
  bool takes_;
};

TEST(Console, AnswersItsCommandsIntoTheLog) {
  TestInstance instance("entity A\nobject R CRotate in=A\n");
  LogCollector log;
  instance.engine().getLog()->addListener(&log);
  Zal::CConsole* console = instance.engine().getConsole();
  EXPECT_EQ(console->exec("help", nullptr, QVariant()).toString(), "commands: help, objects");
  EXPECT_EQ(console->exec(" objects ", nullptr, QVariant()).toString(), "A (CImageEntity)\nR (CRotate)");
  EXPECT_EQ(console->exec("rm -rf /", nullptr, QVariant()).toString(), "unknown command: rm -rf / (try help)");
  // Three commands ran up to here and left three texts, so the unknown one is logged as well.
  EXPECT_EQ(log.texts().size(), 3);
  instance.engine().objects().closeProject();
  EXPECT_EQ(console->exec("objects", nullptr, QVariant()).toString(), "no project is open");
  // The collector is destroyed before the instance, so it has to leave the log first.
  instance.engine().getLog()->removeListener(&log);
}

TEST(Console, TheTargetOrElseTheShellIsOfferedTheCommandFirst) {
  TestInstance instance("entity A\n");
  Zal::CConsole* console = instance.engine().getConsole();
  Target taking(&instance.engine(), true);
  // A target that answers true ends the command, and the caller gets that true instead of a text.
  EXPECT_EQ(console->exec("mine", &taking, 5), QVariant(true));
  EXPECT_EQ(taking.seen, QStringList{"mine=5"});

  Target shell(&instance.engine(), false);
  EXPECT_TRUE(instance.engine().initialise(&shell));
  // With no target given, the shell set by initialise is asked; it answers false, so the console's
  // own reply follows.
  EXPECT_EQ(console->exec("help", nullptr, QVariant()).toString(), "commands: help, objects");
  EXPECT_EQ(shell.seen, QStringList{"help="});
  EXPECT_FALSE(instance.engine().initialise(nullptr));
}

TEST(Console, ShellDefaultsShowNoInterfaceChoiceAndTakeNoCommand) {
  TestInstance instance("entity A\n");
  Zal::CShellSystem shell(&instance.engine());
  EXPECT_EQ(shell.getBase(), &instance.engine());
  EXPECT_FALSE(shell.runsWithoutUserInterface());
  EXPECT_FALSE(shell.onCommand("help", QVariant()));
}

}  // namespace
