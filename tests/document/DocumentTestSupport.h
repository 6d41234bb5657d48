// Test doubles for the document: a user interface that answers from a script and records what it was asked,
// and a message-only window that stands in for the main window and the views and records what it receives.
#pragma once
#include <windows.h>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "kit/CommandUIState.h"
#include "kit/PrivateMessages.h"
#include "document/IDocumentUI.h"

namespace document_test {

class ScriptedUI : public IDocumentUI {
public:
    HWND mainWindow = nullptr;
    // Answers of the message boxes, in order; IDOK when the script has run out.
    std::deque<int> answers;
    // Paths the file dialogs answer, in order; a dialog with no path left counts as cancelled.
    std::deque<std::wstring> openPaths;
    std::deque<std::wstring> savePaths;
    // The template chooser: cancelled, or the template path ("" for a blank document).
    bool templateChosen = true;
    std::wstring templatePath;

    // The complete-category question: the answer and the do-not-ask-again box.
    bool completeCategoryAnswer = false;
    bool doNotAskAgain = false;

    // Runs while a message box is "up", before it answers: what arrives at the program meanwhile (a tray
    // command, a deactivation) is sent or pumped here.
    std::function<void(const std::wstring& text)> whileMessageUp;

    std::vector<std::wstring> messages;
    std::vector<std::wstring> completionQuestions;
    // The texts set in the status bar, by pane.
    std::map<int, std::wstring> statusTexts;
    std::vector<UINT> styles;
    int openDialogs = 0;
    int saveDialogs = 0;
    int templateDialogs = 0;

    HWND GetMainWindow() override { return mainWindow; }
    int ShowMessage(const EString& text, UINT style) override
    {
        messages.push_back(text);
        styles.push_back(style);
        if (whileMessageUp)
            whileMessageUp(text);
        if (answers.empty())
            return IDOK;
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool ChooseOpenPath(const EString&, EString& path) override
    {
        ++openDialogs;
        return Take(openPaths, path);
    }
    bool ChooseSavePath(const EString&, const EString&, EString& path) override
    {
        ++saveDialogs;
        return Take(savePaths, path);
    }
    bool ChooseNewDocumentTemplate(EString& path) override
    {
        ++templateDialogs;
        path = templatePath;
        return templateChosen;
    }
    void SetStatusText(int pane, const EString& text) override { statusTexts[pane] = text; }
    bool AskCompleteCategory(const EString& question, bool& doNotAsk) override
    {
        completionQuestions.push_back(question);
        doNotAsk = doNotAskAgain;
        return completeCategoryAnswer;
    }

private:
    static bool Take(std::deque<std::wstring>& queue, EString& path)
    {
        if (queue.empty())
            return false;
        path = queue.front();
        queue.pop_front();
        return true;
    }
};

struct ReceivedMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // For a command state (WM_USER+26): the record's check, enabled and command id.
    int check = -1;
    int enabled = -1;
    int commandId = -1;
};

// A message-only window; works without a display.
class RecordingWindow {
public:
    RecordingWindow()
    {
        static ATOM atom = 0;
        if (!atom) {
            WNDCLASSEXW wc = {};
            wc.cbSize = sizeof(wc);
            wc.lpfnWndProc = WindowProc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"QuorTestRecordingWindow";
            atom = RegisterClassExW(&wc);
        }
        m_hwnd = CreateWindowExW(0, L"QuorTestRecordingWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 GetModuleHandleW(nullptr), this);
    }
    ~RecordingWindow()
    {
        if (m_hwnd)
            DestroyWindow(m_hwnd);
    }
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    HWND hwnd() const { return m_hwnd; }
    std::wstring Text() const
    {
        wchar_t text[1024] = {};
        GetWindowTextW(m_hwnd, text, 1024);
        return text;
    }
    // The messages received with the given number, in order.
    std::vector<ReceivedMessage> Received(UINT message) const
    {
        std::vector<ReceivedMessage> found;
        for (const ReceivedMessage& m : m_received)
            if (m.message == message)
                found.push_back(m);
        return found;
    }
    void Clear() { m_received.clear(); }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE) {
            auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<RecordingWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        // Caption changes are recorded and then made.
        if (self && message == WM_SETTEXT) {
            ReceivedMessage m;
            m.message = message;
            self->m_received.push_back(m);
        }
        if (self && message >= WM_USER && message < 0x8000) {
            ReceivedMessage m;
            m.message = message;
            m.wParam = wParam;
            m.lParam = lParam;
            if (message == UM_COMMAND_STATE && lParam) {
                const auto* record = reinterpret_cast<const CommandUIState*>(lParam);
                m.check = record->check;
                m.enabled = record->enabled;
                m.commandId = record->commandId;
            }
            self->m_received.push_back(m);
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    HWND m_hwnd = nullptr;
    std::vector<ReceivedMessage> m_received;
};

} // namespace document_test
