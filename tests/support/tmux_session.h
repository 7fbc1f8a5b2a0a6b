// A program in a real terminal: a private tmux server runs it in an 80 x 25 pane, keys are
// typed with send-keys and the screen is read back with capture-pane.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class TmuxSession {
  public:
    // Starts `program` with `directory` as its current directory and the environment variables
    // given added. After the program ends the pane shows "EXIT=<code>".
    TmuxSession(const std::string& program, const std::filesystem::path& directory,
                const std::vector<std::pair<std::string, std::string>>& environment = {});
    // Runs these bash lines instead, for a test that wants more around its program than the
    // form above writes (what the shell reports after it ends, signal handling).
    explicit TmuxSession(const std::vector<std::string>& script);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    static bool available(); // tmux is installed

    std::string screen(bool colours = false) const; // 25 lines of text, with escapes if colours
    std::string line(int row, bool colours = false) const; // one line of the screen, from 0
    void keys(const std::string& names) const; // tmux key names: "Enter", "Down", "1"...
    void resize(int columns, int rows) const;  // as a user drags the terminal's window
    // Text typed all at once (send-keys -l), as a paste or a fast typist delivers it.
    void type(const std::string& text) const;
    // Waits up to ten seconds for the screen to show `text`.
    bool wait_for_text(const std::string& text) const;
    bool wait_for(const std::function<bool(const std::string&)>& ready) const;
    // The pane's tmux format variables expanded, e.g. "#{cursor_flag}", with a newline.
    std::string display(const std::string& format) const;

  private:
    void start(const std::vector<std::string>& script);
    std::string tmux(const std::string& arguments) const;
    std::filesystem::path dir_;
};
