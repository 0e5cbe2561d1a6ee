// "-layoutcheck FILE": the drawn widgets of each screen state the run shows, once it has
// settled, appended to FILE for the layout check (tools/layout-check). A state has settled
// kSettleFrames frames after it showed, or just before the next state shows, or on the run's
// last frame, whichever comes first. Each state's records follow a line
// "state<TAB>RUN<TAB>STATE<TAB>FRAME" (RUN: the run's screenshot name, "-" without one).
#pragma once

#include <string>

class HeadlessLayoutRecord {
public:
    static constexpr int kSettleFrames = 30;
    HeadlessLayoutRecord(std::string path, std::string runName);
    void DidShow(const std::string& state);
    // Before frame `index` runs; `last`: the run's last frame.
    void WillRunFrame(int index, bool last);

private:
    void Write(int frame);
    std::string m_Path, m_Run, m_Pending;
    int m_FramesLeft = 0;
    int m_Frame = 0;
};
