// Vorn.Tarnwick.Services.Analytics.AnalyticsData: builds the parameter sets the analytics events
// carry (text key to text value, in insertion order) by asking the tracker's queries and reading
// its context afresh at every call. Integers are written in decimal, booleans "1"/"0",
// enumerations by member name, dates "yyyy-MM-dd HH:mm:ss". Null and empty values stay in a set;
// the sender drops them just before sending. Keeps no state besides the tracker.
#pragma once

#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Enums {
class AnalyticItemInfo;
}

namespace Vorn::Tarnwick::Services::Analytics {

class IAnalyticsTracker;
class AnalyticsContext;

using ParameterSet = System::Collections::Generic::Dictionary<ferrox::StringRef, ferrox::StringRef>;
using ParameterSetRef = ferrox::Ref<ParameterSet>;
using IntList = System::Collections::Generic::List<std::int32_t>;
using TextList = System::Collections::Generic::List<ferrox::StringRef>;
using ItemInfoRecord = ::Vorn::Tarnwick::Game::Model::Enums::AnalyticItemInfo;

#define VORN_ANALYTICSDATA_FIELDS(F)                                                               \
    F(ferrox::Ref<System::Object>, _tr, ferrox::kFieldPrivate | ferrox::kFieldInitOnly)

class AnalyticsData final : public System::Object {
    FERROX_CLASS(AnalyticsData, System::Object)
public:
    VORN_ANALYTICSDATA_FIELDS(FERROX_DECLARE_FIELD)

    AnalyticsData() = default;
    // `tracker` must implement IAnalyticsTracker (an argument error otherwise).
    void Ctor(System::Object* tracker);
    static ferrox::Ref<AnalyticsData> New(System::Object* tracker);

    // A new set: the first set's entries in order, then each later set's entries whose key is not
    // there yet (the first set holding a key wins). A null or empty array gives an empty set; a
    // null set in it is an argument error.
    static ParameterSetRef Merge(const ferrox::ArrayRef<ParameterSetRef>& sets);
    static ParameterSetRef Merge(std::initializer_list<ParameterSetRef> sets);

    ParameterSetRef GetStdData();
    ParameterSetRef GetCommonData();
    ParameterSetRef GetIAPData();
    ParameterSetRef GetECOData(ItemInfoRecord* info);
    ParameterSetRef GetPROGData();
    ParameterSetRef GetAD();
    // `info` must not be null (an argument error otherwise).
    ParameterSetRef GetItmsForSourceData(ItemInfoRecord* info);
    ParameterSetRef GetItmsForSinkData(ItemInfoRecord* info);

    // Merge(GetStdData(), the composite's sets) built into one set (the same entries in the same
    // order, without the intermediate sets): what the event operations send.
    enum class Composite {
        Common,            // Std, Common
        IAP,               // Std, IAPData
        PROG,              // Std, PROG
        PROGAndAD,         // Std, PROG, AD
        ECO,               // Std, ECOData(info)
        ECOAndSourceItems, // Std, ECOData(info), SourceItems(info); info must not be null
        ECOAndSinkItems    // Std, ECOData(info), SinkItems(info); info must not be null
    };
    ParameterSetRef GetStdMerged(Composite composite, ItemInfoRecord* info = nullptr);

    // "GAME" or "STORE".
    ferrox::StringRef GetIAPScreenName();
    ferrox::StringRef GetIAPPack();
    // The purchase attempt's price in cents, 0 without one.
    std::int32_t GetIAPPrice();
    // "PAYERS" or "NONPAYERS".
    ferrox::StringRef GetPayers();
    // "PVE", "PVP", "AW", "BOSS" or the empty text.
    ferrox::StringRef GetCurrentMissionType();
    // The empty text, "MISSION_STARTED", or for a PvP mission "DUEL" (solo) / "TARNWICK".
    ferrox::StringRef GetMissionStartedString();
    // The name of the current mission's result, or the empty text.
    ferrox::StringRef GetMissionFailReason();

    // The value forms shared with the sender.
    static ferrox::StringRef BoolToString(bool value);
    static ferrox::StringRef FormatDateTime(System::DateTime value);
    // Elements in order joined by ","; an element equal to `emptyMarker` is written empty (a null
    // text marker writes every text unchanged). A null or empty list gives the empty text.
    static ferrox::StringRef ListToString(IntList* list, std::int32_t emptyMarker);
    static ferrox::StringRef ListToString(TextList* list, const System::String* emptyMarker);

private:
    class Writer;

    IAnalyticsTracker& Tracker();
    AnalyticsContext& Context();
    template <class Fill> ParameterSetRef Build(Fill&& fill);

    void WriteStd(Writer& set);
    void WriteProgression(Writer& set);
    void WritePLST(Writer& set);
    void WriteCPLST(Writer& set);
    void WriteNAV(Writer& set);
    void WritePVP(Writer& set);
    void WriteSOC(Writer& set);
    void WriteAW(Writer& set);
    void WriteIAP(Writer& set);
    void WriteAD(Writer& set);
    void WriteECO(Writer& set, ItemInfoRecord* info);
    void WriteItmsForSource(Writer& set, ItemInfoRecord* info);
    void WriteItmsForSink(Writer& set, ItemInfoRecord* info);

    IAnalyticsTracker* m_Tracker = nullptr; // what `_tr` stands for
    std::vector<ferrox::StringRef> m_Keys;  // the key texts, made once
    std::vector<ferrox::StringRef> m_Small; // "0", "1", ... for small values
};

void RegisterAnalyticsDataClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services::Analytics
