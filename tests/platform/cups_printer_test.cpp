// The printer setting cups[:QUEUE]: the queue names CUPS takes, the pipeline the setting stands
// for, run by the shell with stand-ins for prnview and lp, and the prnview it finds.
#include "platform/devices/cups_printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "devices_fixture.h"

namespace zenqaro {
namespace {

// Checks how a printer setting of cups or cups:QUEUE becomes a shell command. The name checks are
// plain calls; the CupsPipeline tests run what cups_print_command builds through run_shell, in a
// temporary folder where scripts called prnview and lp record their arguments. That folder comes
// first in PATH, so lp resolves to the script there, while prnview is handed over by its full
// path. The records stay in the folder between runs, so a test that looks for a missing one has to
// delete it first.
TEST(CupsPrinter, QueueNamesAreThoseCupsTakes) {
  // Shell characters such as ; and $( ) are legal in a name, so quoting has to protect the
  // command, not this check. 127 characters is the longest name taken.
  for (const std::string& name : std::initializer_list<std::string>{"PDF", "laser-2", "Office_HP.LaserJet", "a;b", "x$(y)", "é",
                                 std::string(127, 'q')}) {
    EXPECT_TRUE(is_cups_queue_name(name)) << name;
  }
  for (const std::string& name : std::initializer_list<std::string>{"", "a b", "a/b", "a\\b", "a?", "it's", "\"q\"", "#1", "tab\t",
                                 "new\nline", "del\x7f", std::string(128, 'q')}) {
    EXPECT_FALSE(is_cups_queue_name(name)) << name;
  }
  EXPECT_TRUE(is_cups_printer_setting("cups"));
  EXPECT_TRUE(is_cups_printer_setting("cups:PDF"));
  EXPECT_FALSE(is_cups_printer_setting("cupsfile"));
  EXPECT_FALSE(is_cups_printer_setting("./cups"));
}

// Runs `command` with /bin/sh in `folder`, PATH holding only `folder`; its error output.
struct ShellRun {
  int status;
  std::string err;
};
ShellRun run_shell(const std::string& folder, const std::string& command) {
  const std::string err = folder + "/err.txt";
  // Two shells parse this line: the one std::system starts does the cd and the redirections, and
  // the inner one gets the whole command as a single quoted word.
  const std::string line = "cd " + shell_quoted(folder) + " && PATH=" + shell_quoted(folder + ":/usr/bin:/bin") +
                           " /bin/sh -c " + shell_quoted(command) + " < /dev/null 2>" + shell_quoted(err);
  const int status = std::system(line.c_str());
  // An abnormal end of the outer shell gives -1, so 0 stands for a normal exit and nothing else.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing::read_file(err)};
}

class CupsPipeline : public PlatformDevices {
 protected:
  void SetUp() override {
    // prnview passes its input on; lp writes what it got and each argument on a line.
    script("prnview", "#!/bin/sh\nprintf '%s\\n' \"$@\" > prnview.args\ncat\n");
    script("lp", "#!/bin/sh\nprintf '%s\\n' \"$@\" > lp.args\ncat > lp.job\n");
  }
  void script(const std::string& name, const std::string& text) {
    write(path(name), text);
    ::chmod(path(name).c_str(), 0755);
  }
};

TEST_F(CupsPipeline, TheQueueReachesLpAsOneArgumentWhateverItHolds) {
  // The last three names would create the file "owned" if a shell expanded them. ${IFS} takes the
  // place of the space that a queue name may not hold.
  for (const std::string queue : {"PDF", "a;touch${IFS}owned", "$(touch${IFS}owned)", "`touch${IFS}owned`|x&"}) {
    const ShellRun run = run_shell(folder(), cups_print_command("cups:" + queue, path("prnview")));
    EXPECT_EQ(run.status, 0) << queue << ": " << run.err;
    EXPECT_EQ(read(path("lp.args")), "-d\n" + queue + "\n");
    EXPECT_EQ(read(path("prnview.args")), "--quiet\n--pdf\n-\n-\n");
    EXPECT_FALSE(std::filesystem::exists(path("owned"))) << queue;
  }
  run_shell(folder(), cups_print_command("cups", path("prnview")));
  // With no arguments printf still applies its format once, to an empty string, so a single
  // newline means lp got none.
  EXPECT_EQ(read(path("lp.args")), "\n") << "the default queue: lp without -d";
}

TEST_F(CupsPipeline, AQueueNameCupsRefusesFailsWithTheReason) {
  for (const std::string queue : {"", "two words", "it's", "a/b"}) {
    // A record left by an earlier run would hide that lp was not started this time.
    std::filesystem::remove(path("lp.args"));
    const ShellRun run = run_shell(folder(), cups_print_command("cups:" + queue, path("prnview")));
    EXPECT_NE(run.status, 0) << queue;
    EXPECT_NE(run.err.find("needs the name of a CUPS queue"), std::string::npos) << queue;
    EXPECT_FALSE(std::filesystem::exists(path("lp.args"))) << queue;
  }
}

TEST_F(CupsPipeline, PrnviewIsFoundBesideTheProgramOrInTheBuildTree) {
  std::filesystem::create_directories(path("bin"));
  std::filesystem::create_directories(path("src/app"));
  std::filesystem::create_directories(path("src/prnview"));
  EXPECT_EQ(prnview_beside(path("bin")), path("bin") + "/prnview") << "not there: where it was looked for";
  script("src/prnview/prnview", "#!/bin/sh\n");
  // The ../ is kept unresolved in the result, so the comparison is of text. Once both places hold
  // a prnview, the one beside the program wins.
  EXPECT_EQ(prnview_beside(path("src/app")), path("src/app") + "/../prnview/prnview");
  script("src/app/prnview", "#!/bin/sh\n");
  EXPECT_EQ(prnview_beside(path("src/app")), path("src/app") + "/prnview");
  // A path with a quote in it is one word of the command all the same.
  std::filesystem::create_directories(path("it's here"));
  script("it's here/prnview", "#!/bin/sh\ncat\n");
  EXPECT_EQ(run_shell(folder(), cups_print_command("cups:Q", path("it's here/prnview"))).status, 0);
  EXPECT_EQ(read(path("lp.args")), "-d\nQ\n");
  EXPECT_EQ(running_program_folder(), std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
}

}  // namespace
}  // namespace zenqaro
