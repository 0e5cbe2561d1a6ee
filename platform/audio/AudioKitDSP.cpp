// The built-in DSPs and the custom read callback. Delay lines are sized for their largest
// setting when the DSP is made, so parameter changes and processing allocate nothing.
#include "audio/AudioKitInternal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <numbers>

namespace audiokit {

namespace {

// This sizes the interleaved delay data and the per-channel filter state. Channels from index 8
// upward have no state, so the filter, echo, chorus and reverb copy their input straight to the
// output.
constexpr int kMaxChannels = 8;

// Dividing millibels by 2000 is the same as dividing decibels by 20. So 0 gives 1, 2000 gives 10
// and -10000 gives 0.00001, which is very quiet but not zero.
float DbToGain(float millibels) {
    return std::pow(10.0f, millibels / 2000.0f);
}

// RBJ biquad, direct form 1, one state per channel.
class PassDSP final : public DSP {
public:
    PassDSP(System* system, DSPType type) : DSP(system, type) {
        m_ParamCount = 2;
        m_Params[kPassCutoff] = 5000.0f;
        m_Params[kPassResonance] = 1.0f;
        // The member initialisers leave the coefficients at plain pass-through, so without this
        // call a new filter would change nothing. It reads both parameters, which must be set
        // first.
        Design();
    }

protected:
    // Both parameters are brought into range whichever one changed, and the coefficients are
    // computed again. The filter state is kept, so the sound carries on from its recent past
    // instead of restarting from silence.
    void OnParameter(int) override {
        m_Params[kPassCutoff] = std::clamp(m_Params[kPassCutoff], 10.0f, 22000.0f);
        m_Params[kPassResonance] = std::clamp(m_Params[kPassResonance], 1.0f, 10.0f);
        Design();
    }
    void Process(const float* in, float* out, unsigned frames, int channels) override {
        if (channels == 2 && kMaxChannels >= 2) {
            // The mixer's stereo blocks: both sides' state in registers. The feedback term goes
            // last so each frame waits on one multiply and one subtract of the previous output;
            // tails below 1e-30 are flushed once a block (the mixer runs with denormals flushed
            // where the processor can).
            State l = m_State[0], r = m_State[1];
            for (unsigned f = 0; f < frames; ++f) {
                out[2 * f] = FastStep(l, in[2 * f]);
                out[2 * f + 1] = FastStep(r, in[2 * f + 1]);
            }
            m_State[0] = Flushed(l);
            m_State[1] = Flushed(r);
            return;
        }
        int n = std::min(channels, kMaxChannels);
        for (unsigned f = 0; f < frames; ++f) {
            for (int c = 0; c < channels; ++c) {
                std::size_t k = std::size_t(f) * unsigned(channels) + unsigned(c);
                if (c >= n) {
                    out[k] = in[k];
                    continue;
                }
                State& s = m_State[c];
                double x = in[k];
                double y = m_B0 * x + m_B1 * s.x1 + m_B2 * s.x2 - m_A1 * s.y1 - m_A2 * s.y2;
                s.x2 = s.x1;
                s.x1 = x;
                s.y2 = s.y1;
                // Only the stored history is flushed, so that a dying tail does not keep
                // circulating as ever smaller numbers. The output still takes y as computed.
                s.y1 = std::abs(y) < 1e-30 ? 0.0 : y;
                out[k] = float(y);
            }
        }
    }

private:
    struct State {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };
    // Algebraically the same step as the general loop in Process, with the terms regrouped. It
    // does not flush tiny values, so the caller has to pass the state through Flushed before
    // storing it.
    float FastStep(State& s, float input) const {
        const double x = input;
        const double y = (m_B0 * x + m_B1 * s.x1 + m_B2 * s.x2 - m_A2 * s.y2) - m_A1 * s.y1;
        s.x2 = s.x1;
        s.x1 = x;
        s.y2 = s.y1;
        s.y1 = y;
        return float(y);
    }
    static State Flushed(State s) {
        auto flush = [](double& v) {
            if (std::abs(v) < 1e-30)
                v = 0.0;
        };
        flush(s.x1);
        flush(s.x2);
        flush(s.y1);
        flush(s.y2);
        return s;
    }
    void Design() {
        double rate = SampleRate();
        // The cap keeps w0 below pi, where the sine, and with it alpha, is still positive. At a
        // rate of 44100 a cutoff of 22000 is lowered to 21609; at 48000 the cap is 23520 and the
        // cutoff stays.
        double f0 = std::min<double>(m_Params[kPassCutoff], rate * 0.49);
        double q = m_Params[kPassResonance];
        double w0 = 2.0 * std::numbers::pi * f0 / rate;
        double alpha = std::sin(w0) / (2.0 * q);
        double cw = std::cos(w0);
        double a0 = 1.0 + alpha;
        // Each coefficient is divided by a0 here, so Process needs no division. With the cutoff at
        // a quarter of the rate and a resonance of 1, cw is 0, alpha 0.5 and a0 1.5. The low-pass
        // then gets B values of 1/3, 2/3, 1/3, and A values of 0 and 1/3, so a constant signal
        // passes with gain 1. The high-pass gets 1/3, -2/3, 1/3, whose sum of zero blocks a
        // constant signal.
        if (GetType() == kDSPLowPass) {
            m_B0 = (1.0 - cw) / 2.0 / a0;
            m_B1 = (1.0 - cw) / a0;
            m_B2 = m_B0;
        } else {
            m_B0 = (1.0 + cw) / 2.0 / a0;
            m_B1 = -(1.0 + cw) / a0;
            m_B2 = m_B0;
        }
        m_A1 = -2.0 * cw / a0;
        m_A2 = (1.0 - alpha) / a0;
    }
    State m_State[kMaxChannels];
    double m_B0 = 1, m_B1 = 0, m_B2 = 0, m_A1 = 0, m_A2 = 0;
};

// A delay line of up to `maxSeconds`, one per channel, interleaved.
class DelayLine {
public:
    // Must run before Read or Write, as the buffer is empty until then. The two extra frames make
    // room for the interpolation neighbour at the longest delay: 5 seconds at 48000 gives 240002
    // frames, enough for a delay of 240000.
    void Allocate(int rate, float maxSeconds) {
        m_Length = std::size_t(float(rate) * maxSeconds) + 2;
        m_Data.assign(m_Length * kMaxChannels, 0.0f);
    }
    // Looks back from the write position and blends the two frames around that point. With the
    // write position at 10 and a delay of 2.25, pos is 7.75, so the result is a quarter of frame 7
    // and three quarters of frame 8. A delay under 1 would blend in the write slot, which holds
    // the oldest frame until Write replaces it. A delay longer than the line wraps round to a
    // shorter one.
    float Read(int channel, double delayFrames) const {
        double pos = double(m_Write) - delayFrames;
        while (pos < 0)
            pos += double(m_Length);
        std::size_t i = std::size_t(pos) % m_Length;
        std::size_t j = (i + 1) % m_Length;
        float frac = float(pos - std::floor(pos));
        float a = m_Data[i * kMaxChannels + std::size_t(channel)];
        float b = m_Data[j * kMaxChannels + std::size_t(channel)];
        return a + (b - a) * frac;
    }
    void Write(int channel, float value) {
        m_Data[m_Write * kMaxChannels + std::size_t(channel)] = value;
    }
    // The channels share one write position, so this is called once per frame, after the last
    // channel has read and written. A call per channel would scatter one frame over several slots.
    void Advance() { m_Write = (m_Write + 1) % m_Length; }
    std::size_t Length() const { return m_Length; }

private:
    std::vector<float> m_Data;
    std::size_t m_Length = 1;
    std::size_t m_Write = 0;
};

class EchoDSP final : public DSP {
public:
    explicit EchoDSP(System* system) : DSP(system, kDSPEcho) {
        m_ParamCount = 5;
        m_Params[kEchoDelayMs] = 500.0f;
        m_Params[kEchoDecay] = 0.5f;
        m_Params[kEchoMaxChannels] = 0.0f;
        m_Params[kEchoDryMix] = 1.0f;
        m_Params[kEchoWetMix] = 1.0f;
        // Five seconds matches the 5000 ms limit in OnParameter. Raising that limit without
        // enlarging the line would make Read wrap round to a shorter delay.
        m_Line.Allocate(SampleRate(), 5.0f);
    }

protected:
    void OnParameter(int) override {
        m_Params[kEchoDelayMs] = std::clamp(m_Params[kEchoDelayMs], 10.0f, 5000.0f);
        m_Params[kEchoDecay] = std::clamp(m_Params[kEchoDecay], 0.0f, 1.0f);
    }
    void Process(const float* in, float* out, unsigned frames, int channels) override {
        double delay = double(m_Params[kEchoDelayMs]) * 0.001 * SampleRate();
        float decay = m_Params[kEchoDecay], dry = m_Params[kEchoDryMix],
              wet = m_Params[kEchoWetMix];
        int n = std::min(channels, kMaxChannels);
        for (unsigned f = 0; f < frames; ++f) {
            for (int c = 0; c < channels; ++c) {
                std::size_t k = std::size_t(f) * unsigned(channels) + unsigned(c);
                if (c >= n) {
                    out[k] = in[k];
                    continue;
                }
                float echoed = m_Line.Read(c, delay);
                // The echo goes back into the line scaled by decay, so each repeat is that much
                // weaker than the one before: at 0.5 an impulse of 1 returns as 1, 0.5, 0.25. The
                // dry and wet levels act on the output alone and do not build up.
                m_Line.Write(c, in[k] + echoed * decay);
                out[k] = in[k] * dry + echoed * wet;
            }
            m_Line.Advance();
        }
    }

private:
    DelayLine m_Line;
};

class ChorusDSP final : public DSP {
public:
    explicit ChorusDSP(System* system) : DSP(system, kDSPChorus) {
        m_ParamCount = 8;
        m_Params[kChorusDryMix] = 0.5f;
        m_Params[kChorusWet1] = 0.5f;
        m_Params[kChorusWet2] = 0.5f;
        m_Params[kChorusWet3] = 0.5f;
        m_Params[kChorusDelayMs] = 40.0f;
        m_Params[kChorusRate] = 0.8f;
        m_Params[kChorusDepth] = 0.03f;
        m_Params[kChorusFeedback] = 0.0f;
        // Full depth at most doubles the delay, so the longest tap is 2 * 100 ms = 200 ms, which
        // fits in the quarter second held here.
        m_Line.Allocate(SampleRate(), 0.25f);
    }

protected:
    void OnParameter(int) override {
        m_Params[kChorusDelayMs] = std::clamp(m_Params[kChorusDelayMs], 0.1f, 100.0f);
        m_Params[kChorusRate] = std::clamp(m_Params[kChorusRate], 0.0f, 20.0f);
        m_Params[kChorusDepth] = std::clamp(m_Params[kChorusDepth], 0.0f, 1.0f);
        m_Params[kChorusFeedback] = std::clamp(m_Params[kChorusFeedback], 0.0f, 1.0f);
    }
    void Process(const float* in, float* out, unsigned frames, int channels) override {
        double rate = SampleRate();
        double base = double(m_Params[kChorusDelayMs]) * 0.001 * rate;
        double depth = double(m_Params[kChorusDepth]);
        double phaseStep = 2.0 * std::numbers::pi * double(m_Params[kChorusRate]) / rate;
        const float wet[3] = {m_Params[kChorusWet1], m_Params[kChorusWet2], m_Params[kChorusWet3]};
        int n = std::min(channels, kMaxChannels);
        for (unsigned f = 0; f < frames; ++f) {
            double delays[3];
            // Three taps sweep around the base delay, a third of a cycle apart. With the defaults
            // at 48000, base is 1920 frames and each tap swings 57.6 frames either way. A depth of
            // 1 would take the delay down to zero, hence the floor of one frame that Read needs.
            for (int t = 0; t < 3; ++t)
                delays[t] = std::max(
                    1.0, base * (1.0 + depth * std::sin(m_Phase + t * 2.0 * std::numbers::pi / 3)));
            for (int c = 0; c < channels; ++c) {
                std::size_t k = std::size_t(f) * unsigned(channels) + unsigned(c);
                if (c >= n) {
                    out[k] = in[k];
                    continue;
                }
                float sum = 0.0f;
                for (int t = 0; t < 3; ++t)
                    sum += m_Line.Read(c, delays[t]) * wet[t];
                // The feedback comes from the first tap alone and is not scaled by that tap's wet
                // level.
                m_Line.Write(c, in[k] + m_Line.Read(c, delays[0]) * m_Params[kChorusFeedback]);
                out[k] = in[k] * m_Params[kChorusDryMix] + sum;
            }
            m_Line.Advance();
            // Wrapping after a full turn keeps the phase small, so the sine stays precise however
            // long the effect runs. The phase moves once per frame, so the channels sweep
            // together; at the default rate of 0.8 and 48000 a cycle lasts 60000 frames.
            m_Phase = std::fmod(m_Phase + phaseStep, 2.0 * std::numbers::pi);
        }
    }

private:
    DelayLine m_Line;
    double m_Phase = 0;
};

// Waveshaper: y = (1 + k) x / (1 + k |x|) with k from the level.
class DistortionDSP final : public DSP {
public:
    explicit DistortionDSP(System* system) : DSP(system, kDSPDistortion) {
        m_ParamCount = 1;
        m_Params[kDistortionLevel] = 0.5f;
    }

protected:
    void OnParameter(int) override {
        m_Params[kDistortionLevel] = std::clamp(m_Params[kDistortionLevel], 0.0f, 1.0f);
    }
    void Process(const float* in, float* out, unsigned frames, int channels) override {
        // A level of 1 would make the next line divide by zero, so it stops at 0.999, where k is
        // about 1998.
        float level = std::min(m_Params[kDistortionLevel], 0.999f);
        // Level 0 gives k = 0 and an unchanged signal. Level 0.5 gives k = 2, which lifts an input
        // of 0.5 to 3 * 0.5 / 2 = 0.75, while inputs of 1 and -1 map to themselves.
        float k = 2.0f * level / (1.0f - level);
        // The shaper keeps no history, so the interleaved samples run through as one flat array
        // and the channel limit does not apply.
        for (std::size_t i = 0, n = std::size_t(frames) * unsigned(channels); i < n; ++i)
            out[i] = (1.0f + k) * in[i] / (1.0f + k * std::abs(in[i]));
    }
};

// Reverb: an early reflection tap and a late tail of four damped combs and two all-passes per
// channel, levels in millibels as the environment presets give them.
class ReverbDSP final : public DSP {
public:
    explicit ReverbDSP(System* system) : DSP(system, kDSPReverb) {
        m_ParamCount = kReverbParamCount;
        float defaults[kReverbParamCount] = {};
        defaults[kReverbDryLevel] = 0;
        // The room level scales both the early and the late part, so a new reverb is practically
        // dry until this is raised.
        defaults[kReverbRoom] = -10000;
        defaults[kReverbRoomHF] = 0;
        defaults[kReverbDecayTime] = 1.0f;
        defaults[kReverbDecayHFRatio] = 0.5f;
        defaults[kReverbReflectionsLevel] = -10000;
        defaults[kReverbReflectionsDelay] = 0.02f;
        defaults[kReverbLevel] = 0;
        defaults[kReverbDelay] = 0.04f;
        defaults[kReverbDiffusion] = 100;
        defaults[kReverbDensity] = 100;
        defaults[kReverbHFReference] = 5000;
        defaults[kReverbRoomLF] = 0;
        defaults[kReverbLFReference] = 250;
        defaults[kReverbRoomRolloff] = 0;
        std::copy(defaults, defaults + kReverbParamCount, m_Params);
        int rate = SampleRate();
        // Holds the largest sum of the two delays that OnParameter allows, 0.3 + 0.1 seconds.
        m_Pre.Allocate(rate, 0.4f);
        for (int i = 0; i < 4; ++i)
            m_Comb[i].Allocate(rate, 0.05f);
        for (int i = 0; i < 2; ++i)
            m_AllPass[i].Allocate(rate, 0.01f);
    }

protected:
    void OnParameter(int) override {
        m_Params[kReverbDecayTime] = std::clamp(m_Params[kReverbDecayTime], 0.1f, 20.0f);
        m_Params[kReverbDecayHFRatio] = std::clamp(m_Params[kReverbDecayHFRatio], 0.1f, 2.0f);
        m_Params[kReverbReflectionsDelay] =
            std::clamp(m_Params[kReverbReflectionsDelay], 0.0f, 0.3f);
        m_Params[kReverbDelay] = std::clamp(m_Params[kReverbDelay], 0.0f, 0.1f);
        for (int p : {kReverbDryLevel, kReverbRoom, kReverbRoomHF, kReverbReflectionsLevel,
                      kReverbLevel, kReverbRoomLF})
            m_Params[p] = std::clamp(m_Params[p], -10000.0f, 2000.0f);
    }
    void Process(const float* in, float* out, unsigned frames, int channels) override {
        double rate = SampleRate();
        static constexpr double kCombSeconds[4] = {0.0297, 0.0371, 0.0411, 0.0437};
        static constexpr double kAllPassSeconds[2] = {0.005, 0.0017};
        float dry = DbToGain(m_Params[kReverbDryLevel]);
        float room = DbToGain(m_Params[kReverbRoom]);
        float early = room * DbToGain(m_Params[kReverbReflectionsLevel]);
        float late = room * DbToGain(m_Params[kReverbLevel]);
        double decay = m_Params[kReverbDecayTime];
        float feedback[4];
        // Each comb gets the gain that brings its loop down by 60 dB after the decay time, so
        // combs of different length fade together. For a decay of 1 second the 0.0297 second comb
        // gets 10^-0.0891, about 0.81, and the longest about 0.74.
        for (int i = 0; i < 4; ++i)
            feedback[i] = float(std::pow(10.0, -3.0 * kCombSeconds[i] / decay));
        // Less high-frequency decay damps more.
        float damp = std::clamp(1.0f - m_Params[kReverbDecayHFRatio] * 0.5f, 0.0f, 0.95f) *
                         std::clamp(1.0f - DbToGain(m_Params[kReverbRoomHF]), 0.0f, 1.0f) * 0.5f +
                     0.05f;
        float diffusion = std::clamp(m_Params[kReverbDiffusion] / 100.0f, 0.0f, 1.0f) * 0.7f;
        // Read needs at least one frame of delay, so a setting of zero becomes one frame.
        double reflectDelay = std::max(1.0, double(m_Params[kReverbReflectionsDelay]) * rate);
        double lateDelay = std::max(
            1.0, double(m_Params[kReverbReflectionsDelay] + m_Params[kReverbDelay]) * rate);
        int n = std::min(channels, kMaxChannels);
        for (unsigned f = 0; f < frames; ++f) {
            for (int c = 0; c < channels; ++c) {
                std::size_t k = std::size_t(f) * unsigned(channels) + unsigned(c);
                if (c >= n) {
                    out[k] = in[k];
                    continue;
                }
                m_Pre.Write(c, in[k]);
                float reflection = m_Pre.Read(c, reflectDelay);
                float lateIn = m_Pre.Read(c, lateDelay);
                float tail = 0.0f;
                for (int i = 0; i < 4; ++i) {
                    // Stereo spread: the right channel's combs are a little longer.
                    double length = kCombSeconds[i] * rate + c * 23;
                    float y = m_Comb[i].Read(c, length);
                    // This one-pole low-pass sits inside the feedback loop, so treble is lost
                    // again on each round trip. damp runs from 0.05 to about 0.525; with the
                    // default room HF level of 0 it is 0.05.
                    m_Lowpass[i][c] = y * (1.0f - damp) + m_Lowpass[i][c] * damp;
                    m_Comb[i].Write(c, lateIn + m_Lowpass[i][c] * feedback[i]);
                    tail += y;
                }
                tail *= 0.25f;
                for (int i = 0; i < 2; ++i) {
                    double length = kAllPassSeconds[i] * rate + c * 7;
                    float delayed = m_AllPass[i].Read(c, length);
                    // The all-pass uses the same factor here and, with the opposite sign, in its
                    // output below. That balance smears the tail in time without favouring a
                    // frequency, so both places must change together. A diffusion of 100 gives
                    // 0.7, and 0 leaves a plain delay.
                    float v = tail + delayed * diffusion;
                    m_AllPass[i].Write(c, v);
                    tail = delayed - v * diffusion;
                }
                float y = in[k] * dry + reflection * early + tail * late;
                out[k] = std::isfinite(y) ? y : 0.0f;
            }
            m_Pre.Advance();
            for (auto& comb : m_Comb)
                comb.Advance();
            for (auto& allPass : m_AllPass)
                allPass.Advance();
        }
    }

private:
    DelayLine m_Pre;
    DelayLine m_Comb[4];
    DelayLine m_AllPass[2];
    float m_Lowpass[4][kMaxChannels] = {};
};

class CustomDSP final : public DSP {
public:
    CustomDSP(System* system, DSPReadCallback callback, void* userData)
        : DSP(system, kDSPCustom), m_Callback(std::move(callback)) {
        SetUserData(userData);
    }

protected:
    void Process(const float* in, float* out, unsigned frames, int channels) override {
        if (!m_Callback)
            return;
        void* user = nullptr;
        GetUserData(&user);
        try {
            // A result other than kOK discards whatever the callback wrote. The copy needs buffers
            // that do not overlap, which RunChain provides by passing two separate ones.
            if (m_Callback(in, out, frames, channels, user) != kOK)
                std::memcpy(out, in, sizeof(float) * frames * unsigned(channels));
        } catch (...) {
            // A failing callback passes the input on.
            std::memcpy(out, in, sizeof(float) * frames * unsigned(channels));
        }
    }

private:
    DSPReadCallback m_Callback;
};

} // namespace

// The DSP is built before the lock is taken, so allocating its delay lines does not hold up
// MixBlock, which needs the same lock. The error returns leave *dsp null. kDSPCustom ends in the
// default case, as it needs a callback and is made by CreateCustomDSP.
Result System::CreateDSPByType(DSPType type, DSP** dsp) {
    *dsp = nullptr;
    if (!m_Initialised)
        return kErrUninitialized;
    DSP* made = nullptr;
    switch (type) {
    case kDSPLowPass:
    case kDSPHighPass:
        made = new PassDSP(this, type);
        break;
    case kDSPEcho:
        made = new EchoDSP(this);
        break;
    case kDSPChorus:
        made = new ChorusDSP(this);
        break;
    case kDSPDistortion:
        made = new DistortionDSP(this);
        break;
    case kDSPReverb:
        made = new ReverbDSP(this);
        break;
    default:
        return kErrInvalidParam;
    }
    std::lock_guard<std::recursive_mutex> guard(m_Impl->lock);
    m_Impl->dsps.push_back(made);
    *dsp = made;
    return kOK;
}

// The first argument is ignored. An empty callback is refused here, since Process would have
// nothing to fill its output with.
Result System::CreateCustomDSP(const char*, DSPReadCallback callback, void* userData, DSP** dsp) {
    *dsp = nullptr;
    if (!m_Initialised)
        return kErrUninitialized;
    if (!callback)
        return kErrInvalidParam;
    DSP* made = new CustomDSP(this, std::move(callback), userData);
    std::lock_guard<std::recursive_mutex> guard(m_Impl->lock);
    m_Impl->dsps.push_back(made);
    *dsp = made;
    return kOK;
}

} // namespace audiokit
