// Named pieces of work whose time a benchmark wants to see: the notification of each view, the list control's
// own work, the status bar. A probe marks where a piece starts and ends; only while a sink is set does anyone
// hear of it, so without one a probe costs the test of a pointer. Probes nest, and the sink sees the nesting.
//
//     void CTaskList::FillList()
//     {
//         kit::TimingProbe probe(kit::kProbeListRows);
//         ...
//     }
#pragma once

namespace kit {

// What a sink hears. key names the piece: a probe's name (the same pointer every time) or the object it
// stands for, such as the observer a notification is handed to; name is null for the latter.
class ITimingSink {
public:
    virtual ~ITimingSink() = default;
    virtual void Enter(const void* key, const char* name) = 0;
    virtual void Leave() = 0;
};

// The one sink of the process (null: none). Benchmarks set it around what they time.
void SetTimingSink(ITimingSink* sink);
ITimingSink* GetTimingSink();

class TimingProbe {
public:
    explicit TimingProbe(const char* name) : TimingProbe(name, name) {}
    TimingProbe(const void* key, const char* name) : m_sink(GetTimingSink())
    {
        if (m_sink)
            m_sink->Enter(key, name);
    }
    ~TimingProbe()
    {
        if (m_sink)
            m_sink->Leave();
    }
    TimingProbe(const TimingProbe&) = delete;
    TimingProbe& operator=(const TimingProbe&) = delete;

private:
    ITimingSink* m_sink;
};

// The names the program's probes use.
inline constexpr char kProbeListRows[] = "list control: rows";
inline constexpr char kProbeListSort[] = "list control: sort";
inline constexpr char kProbeListSelection[] = "list control: selection";
inline constexpr char kProbeStatusBar[] = "status bar";
inline constexpr char kProbeReminders[] = "reminders check";
inline constexpr char kProbeTaskQuery[] = "task query (store)";
inline constexpr char kProbeOpen[] = "open (store)";
inline constexpr char kProbeReadTasks[] = "store: read the tasks of a batch";
inline constexpr char kProbeWriteTasks[] = "store: write the tasks of a batch";
inline constexpr char kProbeDeleteTasks[] = "store: delete the tasks of a batch";
inline constexpr char kProbeOpenParse[] = "open: parse (store)";
inline constexpr char kProbeOpenScan[] = "open: IDs and counters (store)";
inline constexpr char kProbeFrameLanguage[] = "main window: language and report texts";
inline constexpr char kProbeFrameXmlCheck[] = "main window: XML parser check";
inline constexpr char kProbeFrameMenu[] = "main window: menu, command bar, accelerators";
inline constexpr char kProbeFrameBars[] = "main window: toolbars, filter boxes, status bar";
inline constexpr char kProbeFrameList[] = "main window: task list window";
inline constexpr char kProbeFramePanes[] = "main window: panes and their views";
inline constexpr char kProbeFrameTray[] = "main window: timers, tray icon, tray tip";
inline constexpr char kProbeLayoutRestore[] = "layout restore (shows the window)";
inline constexpr char kProbeRecentList[] = "recent files list";

} // namespace kit
