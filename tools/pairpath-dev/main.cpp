// pairpath-dev: the developer tool. Each area registers its own subcommands here.
#include <iostream>

#include "commands.h"
#include "input.h"

int main(int argc, char** argv) {
  CLI::App app{"pairpath developer tool"};
  app.require_subcommand(1);

  pairpath::dev::RegisterBoardCommands(app);
  pairpath::dev::RegisterContentCommands(app);
  pairpath::dev::RegisterSolverCommands(app);
  pairpath::dev::RegisterBackendCommands(app);
#ifndef __EMSCRIPTEN__
  pairpath::dev::RegisterLogReportCommands(app);
#endif

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help is a success; any other complaint about the command line is a usage error.
    const int status = app.exit(e);
    return status == 0 ? 0 : pairpath::dev::kInputErrorStatus;
  } catch (const pairpath::dev::InputError& e) {
    std::cerr << "pairpath-dev: " << e.what() << '\n';
    return pairpath::dev::kInputErrorStatus;
  } catch (const pairpath::dev::IoError& e) {
    std::cerr << "pairpath-dev: " << e.what() << '\n';
    return pairpath::dev::kIoErrorStatus;
  } catch (const std::exception& e) {
    std::cerr << "pairpath-dev: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
