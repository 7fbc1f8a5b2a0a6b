// A frontend that shows nothing and reads no input, for programs run on the machine only for
// what they compute or play.
#pragma once

#include "frontend.h"

class QuietFrontend final : public pc::Frontend {
  public:
    void present(const pc::ScreenView&) override {}
    void poll_input(pc::Machine&, pc::Poll) override {}
    void wait_for_events(int64_t) override {}
    void write_stdout(std::string_view) override {}
    void write_stderr(std::string_view) override {}
    void bell() override {}
};
