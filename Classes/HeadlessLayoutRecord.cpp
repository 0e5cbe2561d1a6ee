/*
 * Holds one shown state at a time until its countdown runs out, then appends its header line and
 * the description of the drawn widgets to the output. DidShow starts the countdown and
 * WillRunFrame advances it; an empty m_Pending means nothing is waiting.
 */
#include "Classes/HeadlessLayoutRecord.h"

#include "UI/Widgets/UILayoutDump.h"

#include <cstdio>
#include <utility>

HeadlessLayoutRecord::HeadlessLayoutRecord(std::string path, std::string runName)
    : m_Path(std::move(path)), m_Run(std::move(runName)) {}

void HeadlessLayoutRecord::DidShow(const std::string& state) {
    // Must run before m_Pending is replaced, since Write prints that name and then clears it.
    if (!m_Pending.empty())
        Write(m_Frame);
    m_Pending = state;
    m_FramesLeft = kSettleFrames;
}

void HeadlessLayoutRecord::WillRunFrame(int index, bool last) {
    m_Frame = index;
    if (m_Pending.empty())
        return;
    // The decrement comes first, so the 30th call after DidShow brings the count to 0 and writes.
    if (--m_FramesLeft <= 0 || last)
        Write(index);
}

void HeadlessLayoutRecord::Write(int frame) {
    const std::string records = Vorn::UI::Widgets::DescribeDrawnWidgets();
    if (std::FILE* file = std::fopen(m_Path.c_str(), "ab")) {
        std::fprintf(file, "state\t%s\t%s\t%d\n", m_Run.c_str(), m_Pending.c_str(), frame);
        std::fwrite(records.data(), 1, records.size(), file);
        std::fclose(file);
    } else {
        std::fprintf(stderr, "tarnwick: cannot append to %s\n", m_Path.c_str());
    }
    m_Pending.clear();
}
