// The service messages: type codes, fields in declared order, required fields, and the BSON
// of every message class both through the codec and against libbson.
#include "Vornon/Messages/Generated/PlayerMessages.h"
#include "Vornon/Messages/ServiceMessages.h"
#include "Vornon/Protocol/EdgeMessageTypes.h"
#include "Vornon/Serialization/Bson.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/Box.h"
#include "Json/Support/TypeModel.h"
#include "Json/Support/Values.h"

#include <bson/bson.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <set>
#include <type_traits>

namespace Vorn::Vornon {
namespace {

using CoreLib::Serialization::Bson;
using Bytes = std::vector<std::uint8_t>;
namespace JS = Vorn::JsonSupport;

std::string FieldNames(const ferrox::Class* cls) {
    std::string names;
    for (const JS::Member& m : JS::InfoOf(cls).fields) {
        if (m.isStatic || !m.field || m.field->parent != cls)
            continue;
        names += (names.empty() ? "" : " ") + JS::Narrow(m.name);
    }
    return names;
}

TEST(ServiceMessageCodeTest, EveryRowIsInTheCodeTableBothWays) {
    std::set<std::string> codes;
    for (const ServiceMessageRow& row : ServiceMessageRows()) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(codes.insert(row.code).second) << "code twice: " << row.code;
        EXPECT_EQ(row.cls()->name, row.name);
        EXPECT_EQ(EdgeMessageTypes::GetTypeByCode(EdgeMessageType(std::string_view(row.code))),
                  row.cls());
        const std::optional<EdgeMessageType> code = EdgeMessageTypes::GetCodeByType(row.cls());
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(code->GetStringValue(), row.code);
        EXPECT_TRUE(EdgeMessageTypes::hasCode(*code));
        EXPECT_TRUE(CoreLib::Serialization::IsRegisteredCustomType(row.cls()));
    }
}

TEST(ServiceMessageCodeTest, CodesAndBasesOfTheTable) {
    struct Case {
        const char* code;
        const char* name;
        bool responseBase;
    };
    const Case cases[] = {
        {"gceq", "GetCalendarEventRequest", false},
        {"csrp", "GetCalendarEventSummaryResponse", true},
        {"gctq", "GetCatalogRequest", false},
        {"jrm", "JoinRoomRequest", false},
        {"jrmx", "JoinRoomResponse", true},
        {"spmq", "SendPrivateMessageResponse", true},
        {"rrmg", "ReceiveRoomMessageNotification", false},
        {"rpmg", "ReceivePrivateMessageNotification", false},
        {"um", "PlayerMutedNotification", true},
        {"ddq", "DeleteDocumentsRequest", false},
        {"ecbp", "ClaimQueuedItemsBeginResponse", true},
        {"gmmn", "GroupMembershipModifiedNotification", false},
        {"gsmn", "GroupStateModifiedNotification", false},
        {"grin", "GroupInviteNotification", false},
        {"garq", "GroupAttributesModifiedNotification", false},
        {"gair", "GetGroupsAttributesByIdResponse", true},
        {"pgmr", "GetPaginatedGroupMemberAttributesResponse", true},
        {"mgmr", "GetMyGroupsMetaDataResponse", true},
        {"ms", "SendMailResponse", true},
        {"md", "DeleteMailResponse", true},
        {"nmn", "MailMessageNotification", false},
        {"scsr", "SetCurrenciesResponse", true},
        {"viar", "ValidateInAppPurchaseResponse", true},
        {"fprq", "ForgotEmailPasswordRequest", false},
        {"uprp", "UpdateEmailPasswordResponse", true},
        {"ruaq", "RegisterPushNotificationTokenRequest", false},
        {"uapq", "SendIOSPlayerPushNotificationRequest", false},
        {"glzp", "GetLeaderboardsSizeResponse", true},
        {"wlrq", "GetPlayersWhoLockedMeRequest", false},
        {"gmzp", "GetMatchmakingBoardsSizeResponse", true},
        {"curq", "CheckNickNameRequest", false},
        {"gasp", "GetAttributesForPlayersResponse", true},
    };
    // With the 34 session, time, login and custom-game-server messages of the protocol library
    // these are the 288 messages of the protocol.
    EXPECT_EQ(ServiceMessageRows().size(), 288u - 34u);
    for (const Case& c : cases) {
        const ferrox::Class* cls = EdgeMessageTypes::GetTypeByCode(EdgeMessageType(c.code));
        ASSERT_NE(cls, nullptr) << c.code;
        EXPECT_EQ(cls->name, c.name) << c.code;
        EXPECT_EQ(ferrox::IsSubclassOf(cls, ferrox::ClassOf<AbstractVornonResponseMessage>()),
                  c.responseBase)
            << c.name;
    }
}

TEST(ServiceMessageFieldTest, FieldsInDeclaredOrderWithTheBackendsSpelling) {
    struct Case {
        const ferrox::Class* cls;
        const char* fields;
    };
    const Case cases[] = {
        {ferrox::ClassOf<GetCalendarEventsRequest>(),
         "calendarNames startTime endTime timezone tagsFilter stateFilter"},
        {ferrox::ClassOf<CalendarEventSummary>(),
         "gameId calendarName eventName startTime endTime timezone tags state data "
         "recurrenceType recurrenceStartTime recurrenceEndTime notifyCgs cgsId cgsAlias "
         "transitionState instances"},
        {ferrox::ClassOf<GetCatalogResponse>(),
         "products pageIndex totalNumberOfPages totalNumberOfProducts"},
        {ferrox::ClassOf<ReceiveRoomMessageNotification>(),
         "fromPlayerInfo room message timestamp"},
        {ferrox::ClassOf<SetDocumentByIdRequest>(), "tags document documentId"},
        {ferrox::ClassOf<AddQueuedItemsRequest>(),
         "ownerId targetId items queueName queueMaxWeight"},
        {ferrox::ClassOf<EscrowItem>(), "id weight type count expirationDate attributes"},
        {ferrox::ClassOf<CreateGroupRequest>(),
         "groupName groupType attributes ownerAbandonBehaviour isGroupOpen uniqueInvitesOnly "
         "uniqueJoinRequestsOnly"},
        {ferrox::ClassOf<AcceptJoinGroupInviteRequest>(), "invitiationId maxGroupSize"},
        {ferrox::ClassOf<ChangeGroupNameResponse>(), "oldGroupName groupType groupName"},
        {ferrox::ClassOf<GroupDescriptorWithStatus>(), "subscriptionStatus"},
        {ferrox::ClassOf<GroupMetaData>(),
         "groupId name ownerPlayerId type groupSize isOpen lastUpdatedDate ownerPlayerNickName "
         "attributeLastUpdatedDate"},
        {ferrox::ClassOf<SendGroupPushNotificationRequest>(),
         "groups message localizedViewButtonKey localizedMessageKey localizedMessageKeyArgs "
         "launchImage displayNumber soundFileName tags customData scheduledTime"},
        {ferrox::ClassOf<GetAllGroupMemberAttributesResponse>(),
         "groupName groupType pageIndex memberSize totalPages totalMemberSize "
         "membersWithAllAttributes"},
        {ferrox::ClassOf<GetMailResponse>(), "page size totalSize totalPages messages"},
        {ferrox::ClassOf<GetSentMailMessagesResponse>(), "page size totalPages totalSize messages"},
        {ferrox::ClassOf<MailMessage>(),
         "id fromPlayerInfo toPlayerInfo subject body isRead createDate tags"},
        {ferrox::ClassOf<RankedLeaderboardEntry>(), "entryValueRank"},
        {ferrox::ClassOf<GetMatchesByScoreRangeRequest>(),
         "matchmakingId presenceType playerId minScore maxScore numMatches"},
        {ferrox::ClassOf<LockDetail>(),
         "playerInfo whenLocked attributesModifiedWhenLocked lockerAttributes reverseLockTime"},
        {ferrox::ClassOf<ForgotEmailPasswordRequest>(),
         "email gameId languageCode protocolVersion clientSdkVersion"},
        {ferrox::ClassOf<UpdateEmailPasswordRequest>(),
         "email oldPassword newPassword gameId protocolVersion clientSdkVersion"},
        {ferrox::ClassOf<CreateWalletReceiptRequest>(),
         "currencyType providerType receiptData initialState"},
        {ferrox::ClassOf<SendIOSPlayerPushNotificationRequest>(),
         "playerIds notification displayNumber soundFileName tags customData scheduledTime"},
        {ferrox::ClassOf<DetailedPlayerInfo>(), "credentials"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldNames(c.cls), c.fields) << c.cls->name;
    EXPECT_TRUE(ferrox::IsSubclassOf(ferrox::ClassOf<GroupDescriptorWithStatus>(),
                                     ferrox::ClassOf<GroupDescriptor>()));
}

TEST(ServiceMessageFieldTest, ConstructorsTakeTheFieldsInDeclaredOrder) {
    auto text = [](const char* t) { return ferrox::NewString(t); };
    // A request: its fields in order, the passthrough null, or given last.
    auto join = ferrox::New<JoinRoomRequest>(text("lobby"));
    EXPECT_EQ(join->roomName->ToUtf8(), "lobby");
    EXPECT_FALSE(join->passthrough);
    auto leave = ferrox::New<LeaveGroupRequest>(text("A1"), text("Alliance"), text("tx-1"));
    EXPECT_EQ(leave->groupName->ToUtf8(), "A1");
    EXPECT_EQ(leave->groupType->ToUtf8(), "Alliance");
    EXPECT_EQ(leave->passthrough->ToUtf8(), "tx-1");
    auto currencies = ferrox::New<GetCurrenciesRequest>(text("tx-2"));
    EXPECT_EQ(currencies->passthrough->ToUtf8(), "tx-2");
    auto board = ferrox::New<GetLeaderboardEntriesByScoreRangeRequest>(
        text("power"), 1, 99, 2, 25, EntityType{}, LeaderboardSortingOrder::DESCENDING);
    EXPECT_EQ(board->maxScore, 99);
    EXPECT_EQ(board->pageSize, 25);
    EXPECT_EQ(board->sortOrder, LeaderboardSortingOrder::DESCENDING);
    // The shorter constructors leave the fields they do not take at their defaults.
    auto group = ferrox::New<CreateGroupRequest>(
        text("A1"), text("Alliance"),
        System::Collections::Generic::List<ferrox::Ref<GroupAttribute>>::New(), true,
        OwnerAbandonBehaviour::PROMOTE_ELDEST);
    EXPECT_TRUE(group->isGroupOpen);
    EXPECT_EQ(group->ownerAbandonBehaviour, OwnerAbandonBehaviour::PROMOTE_ELDEST);
    EXPECT_FALSE(group->uniqueInvitesOnly);
    auto mail = ferrox::New<GetMailRequest>(2, 20, true);
    EXPECT_EQ(mail->size, 20);
    EXPECT_FALSE(mail->tags);
    // A value record: all its fields.
    auto currency = ferrox::New<Currency>(3, std::int64_t{1} << 40);
    EXPECT_EQ(currency->type, 3);
    EXPECT_EQ(currency->value, std::int64_t{1} << 40);
}

// The calendar summaries take their fields in an order of their own: the request's time zone
// comes last, the summary's recurrence before its times.
TEST(ServiceMessageFieldTest, CalendarSummaryConstructorsTakeTheirOwnOrder) {
    auto text = [](const char* t) { return ferrox::NewString(t); };
    using StringList = System::Collections::Generic::List<ferrox::StringRef>;
    auto request = ferrox::New<GetCalendarEventSummariesRequest>(StringList::New(),
                                                                 StringList::New(), 10, 20, 3);
    EXPECT_EQ(request->startTime, 10);
    EXPECT_EQ(request->endTime, 20);
    EXPECT_EQ(request->timezone, 3);
    EXPECT_FALSE(request->passthrough);
    auto sent = ferrox::New<GetCalendarEventSummariesRequest>(StringList::New(), StringList::New(),
                                                              10, 20, 3, text("tx-9"));
    EXPECT_EQ(sent->timezone, 3);
    EXPECT_EQ(sent->passthrough->ToUtf8(), "tx-9");
    auto summary = ferrox::New<CalendarEventSummary>(
        text("g.a.tarn"), text("season"), text("week"), RecurrenceType::WEEKLY, 100, 200, 110, 120,
        -5, StringList::New(), CalendarEventState::CONSUMED, ferrox::ArrayRef<std::uint8_t>(), true,
        text("cgs-1"), text("alias"), CalendarEventTransitionState::STARTED,
        System::Collections::Generic::List<ferrox::Ref<RecurringEventInstance>>::New());
    EXPECT_EQ(summary->recurrenceType, RecurrenceType::WEEKLY);
    EXPECT_EQ(summary->recurrenceStartTime, 100);
    EXPECT_EQ(summary->recurrenceEndTime, 200);
    EXPECT_EQ(summary->startTime, 110);
    EXPECT_EQ(summary->endTime, 120);
    EXPECT_EQ(summary->timezone, -5);
    EXPECT_EQ(summary->state, CalendarEventState::CONSUMED);
    EXPECT_TRUE(summary->notifyCgs);
    EXPECT_EQ(summary->cgsAlias->ToUtf8(), "alias");
    EXPECT_EQ(summary->transitionState, CalendarEventTransitionState::STARTED);
}

// The group requests and records whose constructors depart from their fields' order.
TEST(ServiceMessageFieldTest, GroupConstructorsOfTheirOwn) {
    auto text = [](const char* t) { return ferrox::NewString(t); };
    // The members page: the passthrough comes third.
    auto members =
        ferrox::New<GetMyGroupMembersRequest>(text("A1"), text("Alliance"), text("tx-3"), 2, 50);
    EXPECT_EQ(members->passthrough->ToUtf8(), "tx-3");
    EXPECT_EQ(members->pageIndex, 2);
    EXPECT_EQ(members->memberSize, 50);
    auto page = ferrox::New<GetMyGroupMembersRequest>(text("A1"), text("Alliance"), 2, 50);
    EXPECT_FALSE(page->passthrough);
    EXPECT_EQ(page->memberSize, 50);
    // The pending joins: with the player alone, with the type, and with the passthrough.
    auto alone = ferrox::New<RemoveAllPendingGroupJoinRequest>(text("p-1"));
    EXPECT_EQ(alone->playerId->ToUtf8(), "p-1");
    EXPECT_FALSE(alone->groupType);
    auto typed =
        ferrox::New<RemoveAllPendingGroupJoinRequest>(text("p-1"), text("Alliance"), text("tx-4"));
    EXPECT_EQ(typed->groupType->ToUtf8(), "Alliance");
    EXPECT_EQ(typed->passthrough->ToUtf8(), "tx-4");
    // The group push: the short form leaves the localised fields unset and takes no passthrough.
    using StringList = System::Collections::Generic::List<ferrox::StringRef>;
    auto push = ferrox::New<SendGroupPushNotificationRequest>(
        System::Collections::Generic::List<ferrox::Ref<GroupDescriptor>>::New(), text("hi"),
        StringList::New(), ferrox::Ref<TextMap>(),
        System::Collections::Generic::List<System::DateTime>::New());
    EXPECT_EQ(push->message->ToUtf8(), "hi");
    EXPECT_TRUE(push->tags);
    EXPECT_FALSE(push->localizedMessageKey);
    EXPECT_EQ(push->displayNumber, 0);
    EXPECT_FALSE(push->passthrough);
    // The group's creation: openness before the abandon behaviour; the long form's flags and
    // the invitations' and join requests' expiry are plain values stored as present.
    auto attributes = System::Collections::Generic::List<ferrox::Ref<GroupAttribute>>::New();
    auto created =
        ferrox::New<CreateGroupRequest>(text("A1"), text("Alliance"), attributes, true,
                                        OwnerAbandonBehaviour::FORBID, false, true, text("tx-5"));
    EXPECT_TRUE(created->isGroupOpen);
    EXPECT_EQ(created->ownerAbandonBehaviour, OwnerAbandonBehaviour::FORBID);
    ASSERT_TRUE(created->uniqueInvitesOnly && created->uniqueJoinRequestsOnly);
    EXPECT_FALSE(ferrox::UnboxAs<bool>(created->uniqueInvitesOnly.Get()));
    EXPECT_TRUE(ferrox::UnboxAs<bool>(created->uniqueJoinRequestsOnly.Get()));
    EXPECT_EQ(created->passthrough->ToUtf8(), "tx-5");
    auto shortForm =
        ferrox::New<CreateGroupRequest>(text("A1"), text("Alliance"), attributes, false,
                                        OwnerAbandonBehaviour::DELETE_GROUP, text("tx-6"));
    EXPECT_FALSE(shortForm->uniqueInvitesOnly);
    EXPECT_EQ(shortForm->passthrough->ToUtf8(), "tx-6");
    auto invite = ferrox::New<SendJoinGroupInviteRequest>(text("A1"), text("Alliance"), text("p-2"),
                                                          std::int64_t{86400000});
    ASSERT_TRUE(invite->expirationInMillis);
    EXPECT_EQ(ferrox::UnboxAs<std::int64_t>(invite->expirationInMillis.Get()), 86400000);
    EXPECT_FALSE(invite->passthrough);
    auto openInvite =
        ferrox::New<SendJoinGroupInviteRequest>(text("A1"), text("Alliance"), text("p-2"));
    EXPECT_FALSE(openInvite->expirationInMillis);
    auto join = ferrox::New<SendJoinGroupRequestRequest>(text("A1"), text("Alliance"), 50,
                                                         std::int64_t{1000}, text("tx-7"));
    EXPECT_EQ(join->maxGroupSize, 50);
    EXPECT_EQ(ferrox::UnboxAs<std::int64_t>(join->expirationInMillis.Get()), 1000);
    EXPECT_EQ(join->passthrough->ToUtf8(), "tx-7");
    // The metadata: the type before the owner, the nickname last; texts start empty.
    auto meta =
        ferrox::New<GroupMetaData>(text("g-1"), text("Wolves"), text("Alliance"), text("p-9"), 12,
                                   true, System::DateTime(), System::DateTime());
    EXPECT_EQ(meta->type->ToUtf8(), "Alliance");
    EXPECT_EQ(meta->ownerPlayerId->ToUtf8(), "p-9");
    ASSERT_TRUE(meta->ownerPlayerNickName);
    EXPECT_EQ(meta->ownerPlayerNickName->ToUtf8(), "");
    auto named =
        ferrox::New<GroupMetaData>(text("g-1"), text("Wolves"), text("Alliance"), text("p-9"), 12,
                                   true, System::DateTime(), System::DateTime(), text("Ada"));
    EXPECT_EQ(named->ownerPlayerNickName->ToUtf8(), "Ada");
    auto blank = ferrox::New<GroupMetaData>();
    for (const ferrox::StringRef& field : {blank->groupId, blank->name, blank->type,
                                           blank->ownerPlayerId, blank->ownerPlayerNickName}) {
        ASSERT_TRUE(field);
        EXPECT_EQ(field->ToUtf8(), "");
    }
    // A received document without the owner's nickname leaves it empty, not null.
    bson_t* doc = bson_new();
    BSON_APPEND_UTF8(doc, "name", "Wolves");
    auto back = CoreLib::Serialization::Bson::DeserializeFromBson(
        std::span<const std::uint8_t>(bson_get_data(doc), doc->len),
        ferrox::ClassOf<GroupMetaData>());
    bson_destroy(doc);
    auto* decoded = static_cast<GroupMetaData*>(back.Get());
    EXPECT_EQ(decoded->name->ToUtf8(), "Wolves");
    ASSERT_TRUE(decoded->ownerPlayerNickName);
    EXPECT_EQ(decoded->ownerPlayerNickName->ToUtf8(), "");
}

// The storing requests take the content first; a new escrow item expires a thousand years
// from now; the invitation and join-request records take their expiry as a plain value.
TEST(ServiceMessageFieldTest, DocumentEscrowAndInvitationConstructors) {
    auto text = [](const char* t) { return ferrox::NewString(t); };
    using StringList = System::Collections::Generic::List<ferrox::StringRef>;
    auto content = ferrox::ArrayRef<std::uint8_t>::New(3);
    auto tags = StringList::New();
    auto stored = ferrox::New<SetDocumentRequest>(content, tags, ExistingDocumentMode::OVERWRITE,
                                                  text("tx-8"));
    EXPECT_EQ(stored->document.Get(), content.Get());
    EXPECT_EQ(stored->tags.Get(), tags.Get());
    EXPECT_EQ(stored->mode, ExistingDocumentMode::OVERWRITE);
    EXPECT_EQ(stored->passthrough->ToUtf8(), "tx-8");
    auto byId = ferrox::New<SetDocumentByIdRequest>(content, tags, text("doc-1"));
    EXPECT_EQ(byId->document.Get(), content.Get());
    EXPECT_EQ(byId->documentId->ToUtf8(), "doc-1");
    EXPECT_FALSE(byId->passthrough);
    // A document is only ever made empty and filled by the decoder.
    static_assert(
        !std::is_constructible_v<Document, DocumentOwnerType, ferrox::StringRef, ferrox::StringRef,
                                 ferrox::Ref<StringList>, ferrox::ArrayRef<std::uint8_t>,
                                 System::DateTime, System::DateTime, System::DateTime>);

    const System::DateTime before = System::DateTime::Now().AddYears(1000);
    auto item = ferrox::New<EscrowItem>();
    const System::DateTime after = System::DateTime::Now().AddYears(1000);
    EXPECT_LE(before.Ticks(), item->expirationDate.Ticks());
    EXPECT_LE(item->expirationDate.Ticks(), after.Ticks());
    EXPECT_FALSE(item->id);

    auto open =
        ferrox::New<ReceivedGroupInvite>(text("inv-1"), ferrox::New<PlayerInfo>(text("p-1")),
                                         text("A1"), text("Alliance"), System::DateTime());
    EXPECT_EQ(open->invitationId->ToUtf8(), "inv-1");
    EXPECT_FALSE(open->expirationInMillis);
    auto timed = ferrox::New<SentJoinGroupRequest>(text("rq-1"), text("A1"), text("Alliance"),
                                                   System::DateTime(), std::int64_t{0});
    ASSERT_TRUE(timed->expirationInMillis);
    EXPECT_EQ(ferrox::UnboxAs<std::int64_t>(timed->expirationInMillis.Get()), 0);
}

TEST(ServiceMessageFieldTest, RequiredFieldsRefuseAnIncompleteRequest) {
    struct Case {
        const ferrox::Class* cls;
        const char* required;
    };
    const Case cases[] = {
        {ferrox::ClassOf<GetCalendarEventsRequest>(), "calendarNames stateFilter"},
        {ferrox::ClassOf<GetCatalogRequest>(), "baseCatalogName variantCatalogNames sorting"},
        {ferrox::ClassOf<CreateGroupRequest>(), "groupName groupType attributes"},
        {ferrox::ClassOf<RemoveAllPendingGroupJoinRequest>(), "playerId"},
        {ferrox::ClassOf<GetMyGroupsMetaDataRequest>(), ""},
        {ferrox::ClassOf<GetCatalogResponse>(), ""},
        {ferrox::ClassOf<SendMailRequest>(), "fromPlayerId toPlayerId subject body"},
        {ferrox::ClassOf<GetMailRequest>(), ""},
        {ferrox::ClassOf<SetLeaderboardEntryRequest>(), ""},
        {ferrox::ClassOf<SetLeaderboardEntryAsAccumulationRequest>(),
         "sourceLeaderboardName sourceOwnerIds targetLeaderboardName targetOwnerId"},
        {ferrox::ClassOf<UpdateEmailPasswordRequest>(), "email oldPassword newPassword gameId"},
        {ferrox::ClassOf<CreateWalletReceiptRequest>(), "providerType receiptData"},
        {ferrox::ClassOf<RegisterPushNotificationTokenRequest>(),
         "deviceUDID pushNotificationDeviceToken"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& key : RequiredFieldsOf(c.cls))
            joined += (joined.empty() ? "" : " ") + key;
        EXPECT_EQ(joined, c.required) << c.cls->name;
    }
    auto request = ferrox::New<GetCatalogRequest>();
    EXPECT_EQ(FirstMissingField(request.Get()), "baseCatalogName");
    request->baseCatalogName = ferrox::NewString("base");
    request->variantCatalogNames = System::Collections::Generic::List<ferrox::StringRef>::New();
    EXPECT_EQ(FirstMissingField(request.Get()), "sorting");
    // An empty list counts as present.
    request->sorting = System::Collections::Generic::List<CatalogSort>::New();
    EXPECT_EQ(FirstMissingField(request.Get()), "");
}

// Fills every member of `obj` with a value of its kind (lists get one element, records are
// filled in turn), so that a round trip covers every key of the class.
void Fill(System::Object* obj, int depth);

ferrox::ObjectRef SampleOf(const ferrox::Class* cls, std::string_view name, int depth) {
    const JS::TypeInfo& info = JS::InfoOf(cls);
    switch (info.kind) {
    case JS::ValueKind::String:
        return ferrox::NewString("v-" + std::string(name));
    case JS::ValueKind::Boolean:
        return ferrox::Box(true);
    case JS::ValueKind::Signed:
        return info.byteSize == 8 ? ferrox::Box(std::int64_t{1} << 40) : ferrox::Box(7);
    case JS::ValueKind::Double:
        return ferrox::Box(0.25);
    case JS::ValueKind::DateTime:
        return ferrox::Box(
            System::DateTime::Create(2021, 3, 4, 5, 6, 7, 8, System::DateTimeKind::Utc));
    case JS::ValueKind::Enum: {
        ferrox::ObjectRef box = JS::CreateInstance(cls);
        JS::StoreValue(cls, ferrox::Unbox(box.Get()), ferrox::Box(1));
        return box;
    }
    case JS::ValueKind::Array: {
        auto bytes = ferrox::ArrayRef<std::uint8_t>::New(3);
        bytes.begin()[0] = 1;
        bytes.begin()[2] = 0xff;
        return ferrox::ObjectRef(bytes.Get());
    }
    default:
        break;
    }
    if (info.isObjectClass)
        return ferrox::NewString("any-" + std::string(name));
    ferrox::ObjectRef value = JS::CreateInstance(cls);
    if (info.isDictionary) {
        JS::AddToDictionary(value.Get(), ferrox::NewString("k").Get(),
                            ferrox::NewString("v").Get());
    } else if (info.isList) {
        if (depth < 3)
            JS::AddToCollection(value.Get(),
                                SampleOf(info.genericArgs.at(0), name, depth + 1).Get());
    } else if (depth < 3) {
        Fill(value.Get(), depth + 1);
    }
    return value;
}

void Fill(System::Object* obj, int depth) {
    for (const JS::Member& m : JS::InfoOf(obj->GetClass()).fields) {
        if (m.isStatic || m.name == u"passthrough" || m.name == u"description")
            continue;
        JS::SetMemberValue(m, obj, SampleOf(m.type, JS::Narrow(m.name), depth).Get());
    }
}

TEST(ServiceMessageBsonTest, EveryMessageRoundTripsWithEveryKey) {
    for (const ServiceMessageRow& row : ServiceMessageRows()) {
        SCOPED_TRACE(row.name);
        ferrox::ObjectRef message = JS::CreateInstance(row.cls());
        Fill(message.Get(), 0);
        const Bytes first = Bson::SerializeToByteArray(message.Get());
        ferrox::ObjectRef back = Bson::DeserializeFromBson(first, row.cls());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetClass(), row.cls());
        EXPECT_EQ(Bson::SerializeToByteArray(back.Get()), first);

        // libbson reads the same document, with every field of the class as a key.
        bson_t doc;
        ASSERT_TRUE(bson_init_static(&doc, first.data(), first.size()));
        size_t errorOffset = 0;
        EXPECT_TRUE(bson_validate(&doc, BSON_VALIDATE_NONE, &errorOffset)) << errorOffset;
        std::string own = FieldNames(row.cls());
        std::string keys;
        bson_iter_t it;
        ASSERT_TRUE(bson_iter_init(&it, &doc));
        while (bson_iter_next(&it)) {
            const std::string key = bson_iter_key(&it);
            if (own.find(key) != std::string::npos)
                keys += (keys.empty() ? "" : " ") + key;
        }
        EXPECT_EQ(keys, own);
    }
}

TEST(ServiceMessageBsonTest, LibbsonDocumentsDecodeIntoTheMessages) {
    // A group attribute push as the backend sends it: enumeration names, nested records,
    // values of any type.
    bson_t* doc = bson_new();
    bson_t list, entry, group, attrs, attr;
    BSON_APPEND_ARRAY_BEGIN(doc, "listGroupAndModifiedAttributes", &list);
    BSON_APPEND_DOCUMENT_BEGIN(&list, "0", &entry);
    BSON_APPEND_DOCUMENT_BEGIN(&entry, "group", &group);
    BSON_APPEND_UTF8(&group, "groupName", "A1");
    BSON_APPEND_UTF8(&group, "groupType", "Alliance");
    bson_append_document_end(&entry, &group);
    BSON_APPEND_INT32(&entry, "currentMemberCount", 12);
    BSON_APPEND_INT32(&entry, "maxMemberLimit", 50);
    BSON_APPEND_ARRAY_BEGIN(&entry, "modifiedAttributes", &attrs);
    BSON_APPEND_DOCUMENT_BEGIN(&attrs, "0", &attr);
    BSON_APPEND_UTF8(&attr, "name", "power");
    BSON_APPEND_INT64(&attr, "value", 1234567890123LL);
    bson_append_document_end(&attrs, &attr);
    bson_append_array_end(&entry, &attrs);
    bson_append_document_end(&list, &entry);
    bson_append_array_end(doc, &list);
    BSON_APPEND_UTF8(doc, "passthrough", "p-9");
    Bytes bytes(bson_get_data(doc), bson_get_data(doc) + doc->len);
    bson_destroy(doc);

    auto back =
        Bson::DeserializeFromBson(bytes, ferrox::ClassOf<GroupAttributesModifiedNotification>());
    auto* note = static_cast<GroupAttributesModifiedNotification*>(back.Get());
    ASSERT_TRUE(note && note->listGroupAndModifiedAttributes);
    ASSERT_EQ(note->listGroupAndModifiedAttributes->Count(), 1);
    GroupAndModifiedAttributes* changed = note->listGroupAndModifiedAttributes->get_Item(0).Get();
    EXPECT_EQ(changed->group->groupType->ToUtf8(), "Alliance");
    EXPECT_EQ(changed->currentMemberCount, 12);
    ASSERT_EQ(changed->modifiedAttributes->Count(), 1);
    EXPECT_EQ(ferrox::UnboxAs<std::int64_t>(changed->modifiedAttributes->get_Item(0)->value.Get()),
              1234567890123LL);
    EXPECT_EQ(note->passthrough->ToUtf8(), "p-9");

    // Enumerations travel as member names, lists of them as arrays of names.
    auto request = ferrox::New<SearchForGroupsRequest>();
    request->searchType = GroupSearchType::CONTAINS;
    request->searchString = ferrox::NewString("dragon");
    const Bytes written = Bson::SerializeToByteArray(request.Get());
    bson_t read;
    ASSERT_TRUE(bson_init_static(&read, written.data(), written.size()));
    bson_iter_t it;
    ASSERT_TRUE(bson_iter_init_find(&it, &read, "searchType"));
    EXPECT_STREQ(bson_iter_utf8(&it, nullptr), "CONTAINS");
}

// Enumerations of the queued item, group, matchmaking and wallet requests travel as their
// members' names; the backend's answers decode into whole records, enumerations whatever their
// letter case, and keys a class does not have are skipped.
TEST(ServiceMessageBsonTest, EnumerationNamesOnTheWireAndAnswersDecodedWhole) {
    struct Written {
        ferrox::ObjectRef message;
        const char* key;
        const char* name;
    };
    auto queued = ferrox::New<GetQueuedItemsRequest>();
    queued->filter = QueuedItemsFilter::UNCLAIMED;
    auto group = ferrox::New<CreateGroupRequest>();
    group->ownerAbandonBehaviour = OwnerAbandonBehaviour::PROMOTE_ELDEST;
    auto matches = ferrox::New<GetMatchesByScoreRangeRequest>();
    matches->presenceType = PresenceType::EITHER;
    auto receipt = ferrox::New<CreateWalletReceiptRequest>();
    receipt->initialState = ReceiptState::SENT;
    auto search = ferrox::New<SearchForPlayersRequest>();
    search->playerCredentialType = PlayerCredentialType::NICKNAME;
    const Written written[] = {
        {ferrox::ObjectRef(queued.Get()), "filter", "UNCLAIMED"},
        {ferrox::ObjectRef(group.Get()), "ownerAbandonBehaviour", "PROMOTE_ELDEST"},
        {ferrox::ObjectRef(matches.Get()), "presenceType", "EITHER"},
        {ferrox::ObjectRef(receipt.Get()), "initialState", "SENT"},
        {ferrox::ObjectRef(search.Get()), "playerCredentialType", "NICKNAME"},
    };
    for (const Written& w : written) {
        const Bytes bytes = Bson::SerializeToByteArray(w.message.Get());
        bson_t doc;
        ASSERT_TRUE(bson_init_static(&doc, bytes.data(), bytes.size()));
        bson_iter_t it;
        ASSERT_TRUE(bson_iter_init_find(&it, &doc, w.key)) << w.key;
        ASSERT_TRUE(BSON_ITER_HOLDS_UTF8(&it)) << w.key;
        EXPECT_STREQ(bson_iter_utf8(&it, nullptr), w.name);
    }

    auto decode = [](bson_t* doc, const ferrox::Class* cls) {
        Bytes bytes(bson_get_data(doc), bson_get_data(doc) + doc->len);
        bson_destroy(doc);
        return Bson::DeserializeFromBson(bytes, cls);
    };
    // Pending items: whole items despite the key's name.
    bson_t* pending = bson_new();
    bson_t items, item, attrs, attr;
    BSON_APPEND_ARRAY_BEGIN(pending, "pendingItemIds", &items);
    BSON_APPEND_DOCUMENT_BEGIN(&items, "0", &item);
    BSON_APPEND_UTF8(&item, "id", "i-1");
    BSON_APPEND_INT32(&item, "weight", 2);
    BSON_APPEND_UTF8(&item, "type", "gem");
    BSON_APPEND_INT32(&item, "count", 5);
    BSON_APPEND_DATE_TIME(&item, "expirationDate", 1700000000000LL);
    BSON_APPEND_ARRAY_BEGIN(&item, "attributes", &attrs);
    BSON_APPEND_DOCUMENT_BEGIN(&attrs, "0", &attr);
    BSON_APPEND_UTF8(&attr, "name", "colour");
    BSON_APPEND_UTF8(&attr, "value", "red");
    bson_append_document_end(&attrs, &attr);
    bson_append_array_end(&item, &attrs);
    bson_append_document_end(&items, &item);
    bson_append_array_end(pending, &items);
    auto claimed = decode(pending, ferrox::ClassOf<ClaimQueuedItemsBeginResponse>());
    auto* begun = static_cast<ClaimQueuedItemsBeginResponse*>(claimed.Get());
    ASSERT_TRUE(begun && begun->pendingItemIds);
    ASSERT_EQ(begun->pendingItemIds->Count(), 1);
    EscrowItem* got = begun->pendingItemIds->get_Item(0).Get();
    EXPECT_EQ(got->id->ToUtf8(), "i-1");
    EXPECT_EQ(got->weight, 2);
    EXPECT_EQ(got->type->ToUtf8(), "gem");
    EXPECT_EQ(got->count, 5);
    EXPECT_EQ(
        got->expirationDate.ToUniversalTime().Ticks(),
        System::DateTime::Create(2023, 11, 14, 22, 13, 20, 0, System::DateTimeKind::Utc).Ticks());
    ASSERT_TRUE(got->attributes);
    ASSERT_EQ(got->attributes->Count(), 1);
    EXPECT_EQ(got->attributes->get_Item(0)->value->ToUtf8(), "red");

    // An activity status in another letter case.
    bson_t* active = bson_new();
    bson_t statuses, status;
    BSON_APPEND_ARRAY_BEGIN(active, "activatedPlayerIds", &statuses);
    BSON_APPEND_DOCUMENT_BEGIN(&statuses, "0", &status);
    BSON_APPEND_UTF8(&status, "playerId", "p-1");
    BSON_APPEND_UTF8(&status, "errorStatus", "active_pid_not_found");
    bson_append_document_end(&statuses, &status);
    bson_append_array_end(active, &statuses);
    auto activated = decode(active, ferrox::ClassOf<SetMatchmakingPlayersActiveResponse>());
    auto* answer = static_cast<SetMatchmakingPlayersActiveResponse*>(activated.Get());
    ASSERT_TRUE(answer && answer->activatedPlayerIds);
    ASSERT_EQ(answer->activatedPlayerIds->Count(), 1);
    EXPECT_EQ(answer->activatedPlayerIds->get_Item(0)->errorStatus,
              MatchmakingErrorType::ACTIVE_PID_NOT_FOUND);

    // An amount beyond 32 bits, and a player's creation answered with keys it does not have.
    bson_t* wallet = bson_new();
    bson_t currencies, currency;
    BSON_APPEND_ARRAY_BEGIN(wallet, "currencies", &currencies);
    BSON_APPEND_DOCUMENT_BEGIN(&currencies, "0", &currency);
    BSON_APPEND_INT32(&currency, "type", 2);
    BSON_APPEND_INT64(&currency, "value", std::int64_t{1} << 40);
    bson_append_document_end(&currencies, &currency);
    bson_append_array_end(wallet, &currencies);
    auto amounts = decode(wallet, ferrox::ClassOf<GetCurrenciesResponse>());
    auto* held = static_cast<GetCurrenciesResponse*>(amounts.Get());
    ASSERT_TRUE(held && held->currencies);
    EXPECT_EQ(held->currencies->get_Item(0)->value, std::int64_t{1} << 40);
    EXPECT_EQ(Bson::SerializeToByteArray(held->currencies->get_Item(0).Get()),
              Bson::SerializeToByteArray(ferrox::New<Currency>(2, std::int64_t{1} << 40).Get()));

    bson_t* created = bson_new();
    BSON_APPEND_UTF8(created, "vornId", "v-1");
    BSON_APPEND_UTF8(created, "session", "s-1");
    BSON_APPEND_UTF8(created, "loginId", "l-1");
    BSON_APPEND_UTF8(created, "status", "FAILURE");
    auto player = decode(created, ferrox::ClassOf<CreatePlayerResponse>());
    auto* made = static_cast<CreatePlayerResponse*>(player.Get());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->session->ToUtf8(), "s-1");
    EXPECT_EQ(made->status, VornonResponseStatus::FAILURE);
}

// The group service's invitation and join-request answers as it sends them: an expiry that is
// missing or null stays null, one of 0 is present; the request state in any letter case; the
// accepted invitation's identifier under its answer's own key.
TEST(ServiceMessageBsonTest, InvitationAndJoinRequestAnswersDecodeAsSent) {
    auto decode = [](bson_t* doc, const ferrox::Class* cls) {
        Bytes bytes(bson_get_data(doc), bson_get_data(doc) + doc->len);
        bson_destroy(doc);
        return Bson::DeserializeFromBson(bytes, cls);
    };
    enum class Expiry { Missing, Null, Zero, Day };
    bson_t* received = bson_new();
    bson_t list;
    BSON_APPEND_ARRAY_BEGIN(received, "receivedGroupInvites", &list);
    const Expiry expiries[] = {Expiry::Missing, Expiry::Null, Expiry::Zero, Expiry::Day};
    for (std::size_t i = 0; i < std::size(expiries); ++i) {
        const std::string index = std::to_string(i);
        const std::string id = "inv-" + index;
        bson_t record, sender;
        BSON_APPEND_DOCUMENT_BEGIN(&list, index.c_str(), &record);
        BSON_APPEND_UTF8(&record, "invitationId", id.c_str());
        BSON_APPEND_DOCUMENT_BEGIN(&record, "senderPlayerInfo", &sender);
        BSON_APPEND_UTF8(&sender, "playerId", "p-1");
        BSON_APPEND_UTF8(&sender, "nickName", "Rook");
        bson_append_document_end(&record, &sender);
        BSON_APPEND_UTF8(&record, "groupName", "A1");
        BSON_APPEND_UTF8(&record, "groupType", "Alliance");
        BSON_APPEND_DATE_TIME(&record, "createDate", 1700000000000LL);
        if (expiries[i] == Expiry::Null)
            BSON_APPEND_NULL(&record, "expirationInMillis");
        else if (expiries[i] == Expiry::Zero)
            BSON_APPEND_INT64(&record, "expirationInMillis", 0);
        else if (expiries[i] == Expiry::Day)
            BSON_APPEND_INT64(&record, "expirationInMillis", 86400000);
        bson_append_document_end(&list, &record);
    }
    bson_append_array_end(received, &list);
    auto invites = decode(received, ferrox::ClassOf<GetMyReceivedGroupInvitesResponse>());
    auto* answer = static_cast<GetMyReceivedGroupInvitesResponse*>(invites.Get());
    ASSERT_TRUE(answer && answer->receivedGroupInvites);
    ASSERT_EQ(answer->receivedGroupInvites->Count(), 4);
    for (std::int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ReceivedGroupInvite* invite = answer->receivedGroupInvites->get_Item(i).Get();
        EXPECT_EQ(invite->invitationId->ToUtf8(), "inv-" + std::to_string(i));
        ASSERT_TRUE(invite->senderPlayerInfo);
        EXPECT_EQ(invite->senderPlayerInfo->nickName->ToUtf8(), "Rook");
        EXPECT_EQ(invite->createDate.ToUniversalTime().Ticks(),
                  System::DateTime::Create(2023, 11, 14, 22, 13, 20, 0, System::DateTimeKind::Utc)
                      .Ticks());
        switch (expiries[i]) {
        case Expiry::Missing:
        case Expiry::Null:
            EXPECT_FALSE(invite->expirationInMillis);
            break;
        case Expiry::Zero:
            ASSERT_TRUE(invite->expirationInMillis);
            EXPECT_EQ(ferrox::UnboxAs<std::int64_t>(invite->expirationInMillis.Get()), 0);
            break;
        case Expiry::Day:
            ASSERT_TRUE(invite->expirationInMillis);
            EXPECT_EQ(ferrox::UnboxAs<std::int64_t>(invite->expirationInMillis.Get()), 86400000);
            break;
        }
    }

    // A sent join request without an expiry, and one whose expiry is null.
    for (bool nullExpiry : {false, true}) {
        bson_t* sent = bson_new();
        bson_t requests, record;
        BSON_APPEND_ARRAY_BEGIN(sent, "requests", &requests);
        BSON_APPEND_DOCUMENT_BEGIN(&requests, "0", &record);
        BSON_APPEND_UTF8(&record, "requestId", "rq-1");
        BSON_APPEND_UTF8(&record, "groupName", "A1");
        if (nullExpiry)
            BSON_APPEND_NULL(&record, "expirationInMillis");
        bson_append_document_end(&requests, &record);
        bson_append_array_end(sent, &requests);
        auto back = decode(sent, ferrox::ClassOf<GetSentJoinGroupRequestsResponse>());
        auto* got = static_cast<GetSentJoinGroupRequestsResponse*>(back.Get());
        ASSERT_TRUE(got && got->requests);
        ASSERT_EQ(got->requests->Count(), 1);
        EXPECT_EQ(got->requests->get_Item(0)->requestId->ToUtf8(), "rq-1");
        EXPECT_FALSE(got->requests->get_Item(0)->expirationInMillis) << nullExpiry;
    }

    struct StatusCase {
        const char* onTheWire;
        JoinGroupRequestStatus status;
    };
    const StatusCase statuses[] = {
        {"PENDING", JoinGroupRequestStatus::PENDING},
        {"accepted", JoinGroupRequestStatus::ACCEPTED},
        {"Rejected", JoinGroupRequestStatus::REJECTED},
        {"ERROR", JoinGroupRequestStatus::ERROR},
    };
    for (const StatusCase& c : statuses) {
        bson_t* joined = bson_new();
        BSON_APPEND_UTF8(joined, "groupName", "A1");
        BSON_APPEND_UTF8(joined, "requestStatus", c.onTheWire);
        auto back = decode(joined, ferrox::ClassOf<SendJoinGroupRequestResponse>());
        auto* got = static_cast<SendJoinGroupRequestResponse*>(back.Get());
        ASSERT_TRUE(got) << c.onTheWire;
        EXPECT_EQ(got->requestStatus, c.status) << c.onTheWire;
        EXPECT_EQ(got->groupName->ToUtf8(), "A1");
    }

    // The acceptance answers under `invitationId`; the request's own spelling is not read.
    bson_t* accepted = bson_new();
    BSON_APPEND_UTF8(accepted, "invitiationId", "wrong");
    BSON_APPEND_UTF8(accepted, "invitationId", "inv-7");
    auto back = decode(accepted, ferrox::ClassOf<AcceptJoinGroupInviteResponse>());
    auto* got = static_cast<AcceptJoinGroupInviteResponse*>(back.Get());
    ASSERT_TRUE(got && got->invitationId);
    EXPECT_EQ(got->invitationId->ToUtf8(), "inv-7");
}

template <class T> using List = System::Collections::Generic::List<T>;

ferrox::StringRef Text(const char* text) {
    return ferrox::NewString(text);
}

ferrox::Ref<List<ferrox::StringRef>> Texts(std::initializer_list<const char*> items) {
    auto list = List<ferrox::StringRef>::New();
    for (const char* item : items)
        list->Add(ferrox::NewString(item));
    return list;
}

std::string FormText(System::Object* object) {
    return ferrox::corlib::ObjectToString(object)->ToUtf8();
}

// One sample of each layout the message classes use, filled, with its exact text.
TEST(ServiceMessageTextTest, EachLayoutWritesItsExactText) {
    struct Case {
        const char* layout;
        std::function<ferrox::ObjectRef()> make;
        const char* text;
    };
    auto player = [] { return ferrox::New<PlayerInfo>(Text("p-1"), Text("Rook")); };
    const std::vector<Case> cases = {
        {"standard request, credentials left out",
         [] {
             auto r = ferrox::New<UpdateEmailPasswordRequest>();
             r->email = Text("a@b.c");
             r->oldPassword = Text("old-hash");
             r->newPassword = Text("new-hash");
             r->gameId = Text("g");
             r->passthrough = Text("p-1");
             return ferrox::ObjectRef(r.Get());
         },
         "UpdateEmailPasswordRequest: \n  email: a@b.c\n  oldPassword: \n  newPassword: \n  "
         "gameId: g\n  protocolVersion: 0\n  clientSdkVersion: \n  passthrough: p-1"},
        {"standard response",
         [] {
             auto r = ferrox::New<GetInboxStatusResponse>();
             r->totalMailCount = 12;
             return ferrox::ObjectRef(r.Get());
         },
         "GetInboxStatusResponse: \n  totalMailCount: 12\n  unreadMailCount: 0\n  Status: Success"},
        {"texts each followed by a blank",
         [] {
             auto r = ferrox::New<GetJoinedRoomsResponse>();
             r->rooms = Texts({"lobby", "trade"});
             return ferrox::ObjectRef(r.Get());
         },
         "GetJoinedRoomsResponse: \n  rooms: lobby trade \n  Status: Success"},
        {"record below its label, records each followed by a line feed, status right after",
         [&] {
             auto r = ferrox::New<GetCurrenciesResponse>();
             r->playerInfo = player();
             r->currencies = List<ferrox::Ref<Currency>>::New();
             r->currencies->Add(ferrox::New<Currency>(3, std::int64_t{5}));
             r->SetFailure(ErrorType::UNKNOWN_ERROR, "no", ErrorAction::DISCARD);
             return ferrox::ObjectRef(r.Get());
         },
         "GetCurrenciesResponse: \n  playerInfo: \n    playerId: p-1\n    nickName: Rook\n  "
         "currencies: \n    type: 3\n    value: 5\n  Status: Failure\n    errorType: "
         "UNKNOWN_ERROR\n    description: no\n    action: DISCARD"},
        {"push without passthrough, record on its label's line",
         [&] {
             auto r = ferrox::New<ReceivePrivateMessageNotification>();
             r->fromPlayerInfo = player();
             r->message = Text("hi");
             r->passthrough = Text("p-9");
             return ferrox::ObjectRef(r.Get());
         },
         "ReceivePrivateMessageNotification: \n  fromPlayerInfo:     playerId: p-1\n    nickName: "
         "Rook\n  message: hi\n  timestamp: 01/01/0001 00:00:00"},
        {"texts joined by a comma",
         [] {
             auto r = ferrox::New<RemoveAllReceivedGroupInvitesRequest>(Text("p-1"),
                                                                        Texts({"g1", "g2"}));
             return ferrox::ObjectRef(r.Get());
         },
         "RemoveAllReceivedGroupInvitesRequest: \n  playerId: p-1\n  groupIds: g1,g2\n  "
         "passthrough: "},
        {"texts joined by a comma and a blank",
         [] {
             auto r = ferrox::New<GetInboxStatusRequest>(Texts({"a", "b"}), Text("p-2"));
             return ferrox::ObjectRef(r.Get());
         },
         "GetInboxStatusRequest: \n  tags: a, b\n  passthrough: p-2"},
        {"content as its length, tags each followed by two blanks",
         [] {
             auto r = ferrox::New<SetDocumentRequest>();
             r->tags = Texts({"save"});
             r->document = ferrox::ArrayRef<std::uint8_t>::New(5);
             r->mode = ExistingDocumentMode::IGNORE;
             return ferrox::ObjectRef(r.Get());
         },
         "SetDocumentRequest: \n  total bytes: 5\n  tags: save  \n  mode: IGNORE\n  passthrough: "},
        {"records each after a line feed",
         [] {
             auto r = ferrox::New<GetDocumentsResponse>();
             r->documents = List<ferrox::Ref<Document>>::New();
             auto d = ferrox::New<Document>();
             d->id = Text("d-1");
             d->data = ferrox::ArrayRef<std::uint8_t>::New(2);
             r->documents->Add(d);
             return ferrox::ObjectRef(r.Get());
         },
         "GetDocumentsResponse: \n  documents: \n    Total bytes: 2\n    ownerType: PLAYER\n    "
         "ownerId: \n    id: d-1\n    tags: \n    expires: 01/01/0001 00:00:00\n    startDate: "
         "01/01/0001 00:00:00\n    endDate: 01/01/0001 00:00:00\n  Status: Success"},
        {"fields in the constructor's order",
         [] {
             auto r = ferrox::New<CreateGroupRequest>();
             r->groupName = Text("A1");
             r->groupType = Text("Alliance");
             r->ownerAbandonBehaviour = OwnerAbandonBehaviour::FORBID;
             r->isGroupOpen = true;
             return ferrox::ObjectRef(r.Get());
         },
         "CreateGroupRequest: \n  groupName: A1\n  groupType: Alliance\n  attributes: \n\n  "
         "isGroupOpen: True\n  ownerAbandonBehaviour: FORBID\n  uniqueInvitesOnly: \n  "
         "uniqueJoinRequestsOnly: \n  passthrough: "},
        {"record of its own indentation",
         [] {
             auto r = ferrox::New<GroupMetaData>();
             r->name = Text("Wolves");
             r->groupSize = 3;
             return ferrox::ObjectRef(r.Get());
         },
         "  name: Wolves\n   groupId: \n   type: \n   ownerPlayerId: \n   groupSize: 3\n   "
         "isOpen: False\n   lastUpdatedDate: 01/01/0001 00:00:00\n   attributeLastUpdatedDate: "
         "01/01/0001 00:00:00\n   ownerPlayerNickName: "},
        {"nested records, credential identifier left out",
         [] {
             auto r = ferrox::New<DetailedPlayerInfo>();
             r->playerId = Text("p-3");
             r->credentials = List<ferrox::Ref<ExternalCredential>>::New();
             auto c = ferrox::New<ExternalCredential>();
             c->credentialType = PlayerCredentialType::EMAIL;
             c->credentialId = Text("a@b.c");
             r->credentials->Add(c);
             return ferrox::ObjectRef(r.Get());
         },
         "    playerId: p-3\n    nickName: \n    credentials:\n      credentialType: EMAIL\n      "
         "credentialId: \n"},
        {"a record without a text form of its own writes its class name",
         [] {
             auto r = ferrox::New<GetCalendarEventSummaryResponse>();
             r->eventSummary = ferrox::New<CalendarEventSummary>();
             r->eventSummary->instances = List<ferrox::Ref<RecurringEventInstance>>::New();
             r->eventSummary->instances->Add(ferrox::New<RecurringEventInstance>());
             return ferrox::ObjectRef(r.Get());
         },
         "GetCalendarEventSummaryResponse: \n  calendarEventSummary: \n    gameId: \n    "
         "calendarName: \n    eventName: \n    startTime: 0\n    endTime: 0\n    timezone: 0\n    "
         "tags: \n    state: ACTIVE\n    data: \n    recurrenceType: HOURLY\n    "
         "recurrenceStartTime: 0\n    recurrenceEndTime: 0\n    notifyCgs: False\n    cgsId: \n"
         "    cgsAlias: \n    transitionState: NOT_STARTED\n    instances: "
         "vorn.Vornon.RecurringEventInstance\n\n  Status: Success"},
        {"map entries, device credentials left out",
         [] {
             auto r = ferrox::New<RegisterPushNotificationTokenRequest>();
             r->deviceUDID = Text("udid-1");
             r->pushNotificationDeviceToken = Text("token-1");
             r->tags = Texts({"a"});
             return ferrox::ObjectRef(r.Get());
         },
         "RegisterPushNotificationTokenRequest: \n  deviceUDID: \n  pushNotificationDeviceToken: "
         "\n  tags: a  \n  passthrough: "},
        {"the session key of the handshake left out",
         [] {
             auto r = ferrox::New<NewSessionRequest>();
             r->clientSdkVersion = Text("2.1.9");
             r->s = Text("c2VjcmV0");
             return ferrox::ObjectRef(r.Get());
         },
         "NewSessionRequest: \n  clientSdkVersion: 2.1.9\n  s (sessionKey): \n  passthrough: "},
        {"the game server's payload on a line of its own",
         [] {
             auto r = ferrox::New<CustomGameServerMessageRequest>();
             r->payload = ferrox::ObjectRef(Text("{}").Get());
             r->cgsId = Text("cgs-1");
             return ferrox::ObjectRef(r.Get());
         },
         "CustomGameServerMessageRequest: \n  payload: \n{}\n  cgsId: cgs-1\n  passthrough: "},
        {"the nicknames each followed by two blanks",
         [] {
             auto r = ferrox::New<ChangeNickNameResponse>();
             r->suggestedNames = Texts({"a", "b"});
             return ferrox::ObjectRef(r.Get());
         },
         "ChangeNickNameResponse: \n  suggestedNames: a  b  \n  Status: Success"},
        {"a login answer: record below its label, session left out",
         [&] {
             auto r = ferrox::New<CreatePlayerResponse>();
             r->session = Text("session-1");
             r->playerInfo = player();
             return ferrox::ObjectRef(r.Get());
         },
         "CreatePlayerResponse: \n  session: \n  playerInfo: \n    playerId: p-1\n    nickName: "
         "Rook\n  expireTime: 01/01/0001 00:00:00\n  Status: Success"},
        {"no text form of its own",
         [] { return ferrox::ObjectRef(ferrox::New<ServiceAttached>().Get()); },
         "vorn.Vornon.ServiceAttached"},
    };
    for (const Case& c : cases) {
        ferrox::ObjectRef object = c.make();
        EXPECT_EQ(FormText(object.Get()), c.text) << c.layout;
    }
}

// The invitation and join-request messages: the notification's identifier below its label, the
// records' own four-blank layout, lists of records, the misspelt request key and empty lists.
TEST(ServiceMessageTextTest, GroupInvitationAndJoinRequestTexts) {
    struct Case {
        const char* what;
        std::function<ferrox::ObjectRef()> make;
        const char* text;
    };
    auto player = [] { return ferrox::New<PlayerInfo>(Text("p-1"), Text("Rook")); };
    const Case cases[] = {
        {"notification: identifier, player and group each below their label",
         [&] {
             auto n = ferrox::New<GroupInviteNotification>();
             n->invitationId = Text("inv-1");
             n->senderPlayerInfo = player();
             n->group = ferrox::New<GroupMetaData>();
             n->group->name = Text("Wolves");
             n->group->groupSize = 3;
             n->passthrough = Text("p-9");
             return ferrox::ObjectRef(n.Get());
         },
         "GroupInviteNotification: \n  invitationId: \ninv-1\n  senderPlayerInfo: \n    "
         "playerId: p-1\n    nickName: Rook\n  group: \n  name: Wolves\n   groupId: \n   "
         "type: \n   ownerPlayerId: \n   groupSize: 3\n   isOpen: False\n   lastUpdatedDate: "
         "01/01/0001 00:00:00\n   attributeLastUpdatedDate: 01/01/0001 00:00:00\n   "
         "ownerPlayerNickName: "},
        {"received invitations: each record below the list's label",
         [&] {
             auto r = ferrox::New<GetMyReceivedGroupInvitesResponse>();
             r->receivedGroupInvites = List<ferrox::Ref<ReceivedGroupInvite>>::New();
             r->receivedGroupInvites->Add(ferrox::New<ReceivedGroupInvite>(
                 Text("inv-1"), player(), Text("A1"), Text("Alliance"), System::DateTime(),
                 std::int64_t{5000}));
             return ferrox::ObjectRef(r.Get());
         },
         "GetMyReceivedGroupInvitesResponse: \n  receivedGroupInvites: \n    invitationId: "
         "inv-1\n    senderPlayerInfo: \n    playerId: p-1\n    nickName: Rook\n    groupName: "
         "A1\n    groupType: Alliance\n    createDate: 01/01/0001 00:00:00\n    "
         "expirationInMillis: 5000\n\n  Status: Success"},
        {"sent invitation record: the recipient below its label",
         [&] {
             return ferrox::ObjectRef(ferrox::New<SentGroupInvite>(Text("inv-2"), player(),
                                                                   Text("A1"), Text("Alliance"),
                                                                   System::DateTime())
                                          .Get());
         },
         "    invitationId: inv-2\n    recipientPlayerInfo: \n    playerId: p-1\n    nickName: "
         "Rook\n    groupName: A1\n    groupType: Alliance\n    createDate: 01/01/0001 "
         "00:00:00\n    expirationInMillis: "},
        {"received join request record: the asking player below its label",
         [&] {
             return ferrox::ObjectRef(ferrox::New<ReceivedJoinGroupRequest>(
                                          Text("rq-1"), player(), Text("A1"), Text("Alliance"),
                                          System::DateTime(), std::int64_t{0})
                                          .Get());
         },
         "    requestId: rq-1\n    playerInfo: \n    playerId: p-1\n    nickName: Rook\n    "
         "groupName: A1\n    groupType: Alliance\n    createDate: 01/01/0001 00:00:00\n    "
         "expirationInMillis: 0"},
        {"sent join request record without an expiry",
         [] {
             return ferrox::ObjectRef(ferrox::New<SentJoinGroupRequest>(Text("rq-2"), Text("A1"),
                                                                        Text("Alliance"),
                                                                        System::DateTime())
                                          .Get());
         },
         "    requestId: rq-2\n    groupName: A1\n    groupType: Alliance\n    createDate: "
         "01/01/0001 00:00:00\n    expirationInMillis: "},
        {"the invitation request's key as the backend spells it",
         [] {
             auto r = ferrox::New<DeleteJoinGroupInviteRequest>(Text("inv-1"), Text("p-2"));
             return ferrox::ObjectRef(r.Get());
         },
         "DeleteJoinGroupInviteRequest: \n  invitiationId: inv-1\n  passthrough: p-2"},
        {"join answer: the status by its member's name",
         [] {
             auto r = ferrox::New<SendJoinGroupRequestResponse>();
             r->groupName = Text("A1");
             r->groupType = Text("Alliance");
             r->requestStatus = JoinGroupRequestStatus::ACCEPTED;
             return ferrox::ObjectRef(r.Get());
         },
         "SendJoinGroupRequestResponse: \n  groupName: A1\n  groupType: Alliance\n  "
         "requestStatus: ACCEPTED\n  Status: Success"},
        {"a response without fields: the status alone",
         [] { return ferrox::ObjectRef(ferrox::New<RemoveAllPendingGroupJoinResponse>().Get()); },
         "RemoveAllPendingGroupJoinResponse: \n  Status: Success"},
        {"the other response without fields",
         [] {
             return ferrox::ObjectRef(ferrox::New<RemoveAllReceivedGroupInvitesResponse>().Get());
         },
         "RemoveAllReceivedGroupInvitesResponse: \n  Status: Success"},
        {"a null list of groups writes nothing behind its label",
         [] {
             auto r = ferrox::New<RemoveAllReceivedGroupInvitesRequest>(Text("p-1"), nullptr);
             return ferrox::ObjectRef(r.Get());
         },
         "RemoveAllReceivedGroupInvitesRequest: \n  playerId: p-1\n  groupIds: \n  "
         "passthrough: "},
        {"a one-element list of groups writes the element alone",
         [] {
             auto r = ferrox::New<RemoveAllReceivedGroupInvitesRequest>(Text("p-1"), Texts({"g1"}));
             return ferrox::ObjectRef(r.Get());
         },
         "RemoveAllReceivedGroupInvitesRequest: \n  playerId: p-1\n  groupIds: g1\n  "
         "passthrough: "},
    };
    for (const Case& c : cases) {
        ferrox::ObjectRef object = c.make();
        EXPECT_EQ(FormText(object.Get()), c.text) << c.what;
    }
}

// The member-attribute, status and subscription messages of the group service: the standard
// layout and each of their departures, null and empty lists included.
TEST(ServiceMessageTextTest, GroupStatusAndSubscriptionTexts) {
    struct Case {
        const char* what;
        std::function<ferrox::ObjectRef()> make;
        const char* text;
    };
    auto attributes = [] {
        auto list = List<ferrox::Ref<PlayerAttribute>>::New();
        list->Add(ferrox::New<PlayerAttribute>(Text("rank"), ferrox::ObjectRef(Text("2").Get())));
        return list;
    };
    auto groups = [] {
        auto list = List<ferrox::Ref<GroupDescriptor>>::New();
        list->Add(ferrox::New<GroupDescriptor>(Text("Wolves"), Text("Alliance")));
        return list;
    };
    auto withStatus = [] {
        auto list = List<ferrox::Ref<GroupDescriptorWithStatus>>::New();
        auto g =
            ferrox::New<GroupDescriptorWithStatus>(GroupSubscriptionStatus::CANNOT_UNSUBSCRIBE);
        g->groupName = Text("Wolves");
        g->groupType = Text("Alliance");
        list->Add(g);
        return list;
    };
    const std::vector<Case> cases = {
        {"player ids on their label's line, each followed by a blank",
         [&] {
             return ferrox::ObjectRef(
                 ferrox::New<SetGroupMemberAttributesRequest>(Text("A1"), Text("Alliance"),
                                                              Texts({"p-1", "p-2"}), attributes())
                     .Get());
         },
         "SetGroupMemberAttributesRequest: \n  groupName: A1\n  groupType: Alliance\n  playerIds: "
         "p-1 p-2 \n  attributes: \n    name: rank\n    value: 2\n\n  passthrough: "},
        {"members, standard",
         [] {
             auto r = ferrox::New<SetGroupMemberAttributesResponse>();
             r->groupName = Text("A1");
             r->members = List<ferrox::Ref<PlayerInfo>>::New();
             r->members->Add(ferrox::New<PlayerInfo>(Text("p-1"), Text("Rook")));
             return ferrox::ObjectRef(r.Get());
         },
         "SetGroupMemberAttributesResponse: \n  groupName: A1\n  groupType: \n  members: \n    "
         "playerId: p-1\n    nickName: Rook\n\n  Status: Success"},
        {"own attributes, standard, with a passthrough",
         [&] {
             return ferrox::ObjectRef(ferrox::New<SetMyGroupMemberAttributesRequest>(
                                          Text("A1"), Text("Alliance"), attributes(), Text("tx-1"))
                                          .Get());
         },
         "SetMyGroupMemberAttributesRequest: \n  groupName: A1\n  groupType: Alliance\n  "
         "attributes: \n    name: rank\n    value: 2\n\n  passthrough: tx-1"},
        {"member record on the group type's line",
         [] {
             auto r = ferrox::New<SetMyGroupMemberAttributesResponse>();
             r->groupName = Text("A1");
             r->groupType = Text("Alliance");
             r->memberInfo = ferrox::New<PlayerInfo>(Text("p-1"), Text("Rook"));
             return ferrox::ObjectRef(r.Get());
         },
         "SetMyGroupMemberAttributesResponse: \n  groupName: A1\n  groupType: Alliance  "
         "memberInfo: \n    playerId: p-1\n    nickName: Rook\n  Status: Success"},
        {"no member record",
         [] {
             auto r = ferrox::New<SetMyGroupMemberAttributesResponse>();
             r->groupType = Text("Alliance");
             return ferrox::ObjectRef(r.Get());
         },
         "SetMyGroupMemberAttributesResponse: \n  groupName: \n  groupType: Alliance  "
         "memberInfo: \n\n  Status: Success"},
        {"closed group",
         [] {
             return ferrox::ObjectRef(
                 ferrox::New<SetGroupStatusRequest>(Text("A1"), Text("Alliance"), false).Get());
         },
         "SetGroupStatusRequest: \n  groupName: A1\n  groupType: Alliance\n  isGroupOpen: "
         "False\n  passthrough: "},
        {"status answer",
         [] {
             auto r = ferrox::New<SetGroupStatusResponse>();
             r->groupName = Text("A1");
             r->groupType = Text("Alliance");
             return ferrox::ObjectRef(r.Get());
         },
         "SetGroupStatusResponse: \n  groupName: A1\n  groupType: Alliance\n  Status: Success"},
        {"group attributes to store, standard",
         [] {
             auto list = List<ferrox::Ref<GroupAttribute>>::New();
             list->Add(
                 ferrox::New<GroupAttribute>(Text("motto"), ferrox::ObjectRef(Text("x").Get())));
             return ferrox::ObjectRef(
                 ferrox::New<SetGroupAttributesRequest>(Text("A1"), Text("Alliance"), list).Get());
         },
         "SetGroupAttributesRequest: \n  groupName: A1\n  groupType: Alliance\n  attributes: \n"
         "    name: motto\n    value: x\n\n  passthrough: "},
        {"group attributes stored",
         [] {
             auto r = ferrox::New<SetGroupAttributesResponse>();
             r->groupName = Text("A1");
             return ferrox::ObjectRef(r.Get());
         },
         "SetGroupAttributesResponse: \n  groupName: A1\n  groupType: \n  Status: Success"},
        {"subscribe, standard list",
         [&] {
             return ferrox::ObjectRef(
                 ferrox::New<SubscribeToGroupNotificationsRequest>(groups(), Text("tx-2")).Get());
         },
         "SubscribeToGroupNotificationsRequest: \n  groups: \n    groupName: Wolves\n    "
         "groupType: Alliance\n\n  passthrough: tx-2"},
        {"subscribed groups after a line feed and a blank",
         [&] {
             auto r = ferrox::New<SubscribeToGroupNotificationsResponse>();
             r->groupsWithStatus = withStatus();
             return ferrox::ObjectRef(r.Get());
         },
         "SubscribeToGroupNotificationsResponse: \n  groupsWithStatus:\n     groupName: Wolves\n"
         "    groupType: Alliance\n    subscriptionStatus: CANNOT_UNSUBSCRIBE\n\n  Status: "
         "Success"},
        {"no subscribed groups (null list)",
         [] {
             return ferrox::ObjectRef(ferrox::New<SubscribeToGroupNotificationsResponse>().Get());
         },
         "SubscribeToGroupNotificationsResponse: \n  groupsWithStatus:\n \n  Status: Success"},
        {"no subscribed groups (empty list)",
         [] {
             auto r = ferrox::New<SubscribeToGroupNotificationsResponse>();
             r->groupsWithStatus = List<ferrox::Ref<GroupDescriptorWithStatus>>::New();
             return ferrox::ObjectRef(r.Get());
         },
         "SubscribeToGroupNotificationsResponse: \n  groupsWithStatus:\n \n  Status: Success"},
        {"unsubscribe, groups on their label's line",
         [&] {
             return ferrox::ObjectRef(
                 ferrox::New<UnsubscribeFromGroupNotificationsRequest>(groups()).Get());
         },
         "UnsubscribeFromGroupNotificationsRequest: \n  groups:     groupName: Wolves\n    "
         "groupType: Alliance\n\n  passthrough: "},
        {"unsubscribed groups right after the label's line feed",
         [&] {
             auto r = ferrox::New<UnsubscribeFromGroupNotificationsResponse>();
             r->groupsWithStatus = withStatus();
             return ferrox::ObjectRef(r.Get());
         },
         "UnsubscribeFromGroupNotificationsResponse: \n  groupsWithStatus:\n    groupName: Wolves\n"
         "    groupType: Alliance\n    subscriptionStatus: CANNOT_UNSUBSCRIBE\n\n  Status: "
         "Success"},
    };
    for (const Case& c : cases) {
        ferrox::ObjectRef object = c.make();
        EXPECT_EQ(FormText(object.Get()), c.text) << c.what;
    }
    // The constructors without parameters leave every field null.
    auto members = ferrox::New<SetGroupMemberAttributesRequest>();
    EXPECT_FALSE(members->groupName || members->groupType || members->playerIds ||
                 members->attributes || members->passthrough);
    auto mine = ferrox::New<SetMyGroupMemberAttributesRequest>();
    EXPECT_FALSE(mine->groupName || mine->groupType || mine->attributes || mine->passthrough);
}

// The group attribute records, their lists behind each message's own label, the change
// notification and the group push, which writes its key arguments as one value.
TEST(ServiceMessageTextTest, GroupAttributeAndGroupPushTexts) {
    struct Case {
        const char* what;
        std::function<ferrox::ObjectRef()> make;
        std::string text;
    };
    auto wolves = [] { return ferrox::New<GroupDescriptor>(Text("Wolves"), Text("Alliance")); };
    auto groups = [&] {
        auto list = List<ferrox::Ref<GroupDescriptor>>::New();
        list->Add(wolves());
        return list;
    };
    auto perGroup = [&] {
        auto attributes = List<ferrox::Ref<GroupAttribute>>::New();
        attributes->Add(
            ferrox::New<GroupAttribute>(Text("tag"), ferrox::ObjectRef(Text("W").Get())));
        auto list = List<ferrox::Ref<GroupAttributes>>::New();
        list->Add(ferrox::New<GroupAttributes>(wolves(), attributes));
        return list;
    };
    const std::string wolvesText = "    groupName: Wolves\n    groupType: Alliance";
    const std::string perGroupText =
        "   group: \n" + wolvesText + "\n   attributes: \n    name: tag\n    value: W\n";
    const System::DateTime when = System::DateTime::Create(2026, 3, 4, 5, 6, 7);
    auto pushMap = [] {
        auto map = ferrox::New<TextMap>();
        map->Add(Text("k"), Text("v"));
        return map;
    };
    auto dates = [when] {
        auto list = List<System::DateTime>::New();
        list->Add(when);
        return list;
    };
    const std::vector<Case> cases = {
        {"groups by descriptor: records after the label's line feed",
         [&] {
             return ferrox::ObjectRef(
                 ferrox::New<GetGroupsAttributesRequest>(groups(), Text("tx-1")).Get());
         },
         "GetGroupsAttributesRequest: \n  groups: \n" + wolvesText + "\n\n  passthrough: tx-1"},
        {"groups by id: ids and names each followed by a blank",
         [] {
             return ferrox::ObjectRef(
                 ferrox::New<GetGroupsAttributesByIdRequest>(Texts({"g-1", "g-2"}), Texts({"tag"}))
                     .Get());
         },
         "GetGroupsAttributesByIdRequest: \n  groupIds: g-1 g-2 \n  attributeNames: tag \n  "
         "passthrough: "},
        {"per-group records under attributes",
         [&] {
             auto r = ferrox::New<GetGroupsAttributesResponse>();
             r->attributes = perGroup();
             return ferrox::ObjectRef(r.Get());
         },
         "GetGroupsAttributesResponse: \n  attributes: \n" + perGroupText +
             "\n\n  Status: Success"},
        {"per-group records by id under groupsAndAttributes, label with a blank",
         [&] {
             auto r = ferrox::New<GetGroupsAttributesByIdResponse>();
             r->groupsAndAttributes = perGroup();
             return ferrox::ObjectRef(r.Get());
         },
         "GetGroupsAttributesByIdResponse: \n  groupsAndAttributes: \n" + perGroupText +
             "\n\n  Status: Success"},
        {"storing for groups: label without a blank",
         [&] {
             return ferrox::ObjectRef(
                 ferrox::New<SetGroupAttributesForGroupsRequest>(perGroup()).Get());
         },
         "SetGroupAttributesForGroupsRequest: \n  groupsAndAttributes:\n" + perGroupText +
             "\n\n  passthrough: "},
        {"stored for groups, and a null list writes nothing behind the label",
         [] { return ferrox::ObjectRef(ferrox::New<SetGroupAttributesForGroupsResponse>().Get()); },
         "SetGroupAttributesForGroupsResponse: \n  groupsAndAttributes:\n\n  Status: Success"},
        {"a delta applied: the attribute straight after its label",
         [] {
             auto r = ferrox::New<ApplyDeltaToGroupAttributeResponse>();
             r->groupName = Text("A1");
             r->groupType = Text("Alliance");
             r->attribute =
                 ferrox::New<GroupAttribute>(Text("funds"), ferrox::Box<std::int64_t>(-5));
             return ferrox::ObjectRef(r.Get());
         },
         "ApplyDeltaToGroupAttributeResponse: \n  groupName: A1\n  groupType: Alliance\n  "
         "attribute:     name: funds\n    value: -5\n  Status: Success"},
        {"the change notification: six blanks before a changed attribute, no passthrough",
         [&] {
             auto changed = List<ferrox::Ref<ModifiedGroupAttribute>>::New();
             changed->Add(ferrox::New<ModifiedGroupAttribute>(Text("tag"),
                                                              ferrox::ObjectRef(Text("X").Get())));
             auto entries = List<ferrox::Ref<GroupAndModifiedAttributes>>::New();
             entries->Add(ferrox::New<GroupAndModifiedAttributes>(wolves(), 3, 50, changed));
             auto note = ferrox::New<GroupAttributesModifiedNotification>();
             note->listGroupAndModifiedAttributes = entries;
             return ferrox::ObjectRef(note.Get());
         },
         "GroupAttributesModifiedNotification: \n  listGroupAndModifiedAttributes:\n    group:\n" +
             wolvesText +
             "\n    currentMemberCount: 3\n    maxMemberLimit: 50\n    modifiedAttributes:\n"
             "      name: tag\n      value: X\n\n"},
        {"the short group push: the key arguments absent, the five unwritten fields left out",
         [&] {
             return ferrox::ObjectRef(ferrox::New<SendGroupPushNotificationRequest>(
                                          groups(), Text("hi"), Texts({"t"}), pushMap(), dates())
                                          .Get());
         },
         "SendGroupPushNotificationRequest: \n  groups: " + wolvesText +
             " \n  message: \nhi\n  localizedMessageKeyArgs: \n\n  tags: t  \n  customData: "
             "[k, v] \n  scheduledTime: " +
             when.Format() + " \n  passthrough: "},
        {"the group push's response: its status alone",
         [] { return ferrox::ObjectRef(ferrox::New<SendGroupPushNotificationResponse>().Get()); },
         "SendGroupPushNotificationResponse: \n  Status: Success"},
    };
    for (const Case& c : cases) {
        ferrox::ObjectRef object = c.make();
        EXPECT_EQ(FormText(object.Get()), c.text) << c.what;
    }
    // The long group push writes its key arguments as the list's own text, not its elements.
    auto push = ferrox::New<SendGroupPushNotificationRequest>(
        groups(), Text("hi"), Text("view"), Text("key"), Texts({"arg-1"}), Text("img"), 7,
        Text("ping"), Texts({}), pushMap(), List<System::DateTime>::New());
    const std::string text = FormText(push.Get());
    const std::string args = FormText(push->localizedMessageKeyArgs.Get());
    EXPECT_NE(text.find("\n  localizedMessageKeyArgs: \n" + args + "\n  tags: "), std::string::npos)
        << text;
    EXPECT_EQ(text.find("arg-1"), std::string::npos) << text;
    for (const char* unwritten : {"view", "key\n", "img", "7", "ping"})
        EXPECT_EQ(text.find(unwritten), std::string::npos) << unwritten << " in " << text;
    EXPECT_FALSE(push->passthrough);
}

// The push-notification messages: each request's own order of pieces, the record nested in the
// iOS request, the separators of lists and entries, and the responses' status line.
TEST(ServiceMessageTextTest, PushNotificationTexts) {
    struct Case {
        const char* what;
        std::function<ferrox::ObjectRef()> make;
        std::string text;
    };
    const System::DateTime when = System::DateTime::Create(2026, 3, 4, 5, 6, 7);
    auto dates = [when] {
        auto list = List<System::DateTime>::New();
        list->Add(when);
        return list;
    };
    auto values = [] {
        auto map = ferrox::New<ValueMap>();
        map->Add(Text("k"), ferrox::ObjectRef(Text("v").Get()));
        return map;
    };
    auto notification = [] {
        return ferrox::New<IOSNotification>(Text("hi"), Text("view"), Text("key"), Texts({"a"}),
                                            Text("img"));
    };
    const std::vector<Case> cases = {
        {"the iOS record, its fields four blanks in",
         [&] { return ferrox::ObjectRef(notification().Get()); },
         "    message: hi\n    localizedViewButtonKey: view\n    localizedMessageKey: key\n    "
         "localizedMessageKeyArgs: a \n    launchImage: img"},
        {"the iOS record built empty writes its labels alone",
         [] { return ferrox::ObjectRef(ferrox::New<IOSNotification>().Get()); },
         "    message: \n    localizedViewButtonKey: \n    localizedMessageKey: \n    "
         "localizedMessageKeyArgs: \n    launchImage: "},
        {"Android: the message on the line after its label",
         [&] {
             return ferrox::ObjectRef(ferrox::New<SendAndroidPlayerPushNotificationRequest>(
                                          Texts({"p-1", "p-2"}), Text("hello"), Texts({"t"}),
                                          values(), dates(), Text("tx-1"))
                                          .Get());
         },
         "SendAndroidPlayerPushNotificationRequest: \n  playerIds: p-1 p-2 \n  message: \nhello"
         "\n  tags: t  \n  customData: [k, v] \n  scheduledTime: " +
             when.Format() + " \n  passthrough: tx-1"},
        {"iOS: the record after its label, the sound before the number",
         [&] {
             return ferrox::ObjectRef(ferrox::New<SendIOSPlayerPushNotificationRequest>(
                                          Texts({"p-1"}), notification(), 3, Text("ping"),
                                          Texts({"a", "b"}), values(), dates())
                                          .Get());
         },
         "SendIOSPlayerPushNotificationRequest: \n  playerIds: p-1 \n  notification: \n    "
         "message: hi\n    localizedViewButtonKey: view\n    localizedMessageKey: key\n    "
         "localizedMessageKeyArgs: a \n    launchImage: img\n  soundFileName: ping\n  "
         "displayNumber: 3\n  tags: a  b  \n  customData: [k, v] \n  scheduledTime: " +
             when.Format() + " \n  passthrough: "},
        {"the general request leaves out the view key, the key, the image, number and sound",
         [&] {
             auto map = ferrox::New<TextMap>();
             map->Add(Text("k"), Text("v"));
             return ferrox::ObjectRef(ferrox::New<SendPlayerPushNotificationRequest>(
                                          Texts({"p-1"}), Text("hello"), Text("view"), Text("key"),
                                          Texts({"a"}), Text("img"), 7, Text("ping"), Texts({"t"}),
                                          map, List<System::DateTime>::New())
                                          .Get());
         },
         "SendPlayerPushNotificationRequest: \n  playerIds: p-1 \n  message: \nhello\n  "
         "localizedMessageKeyArgs: \na \n  tags: t  \n  customData: [k, v] \n  scheduledTime: "
         "\n  passthrough: "},
        {"null and empty lists: each label straight before the next piece",
         [] {
             return ferrox::ObjectRef(ferrox::New<SendAndroidPlayerPushNotificationRequest>(
                                          List<ferrox::StringRef>::New(), ferrox::StringRef(),
                                          ferrox::Ref<List<ferrox::StringRef>>(),
                                          ferrox::New<ValueMap>(),
                                          ferrox::Ref<List<System::DateTime>>())
                                          .Get());
         },
         "SendAndroidPlayerPushNotificationRequest: \n  playerIds: \n  message: \n\n  tags: \n  "
         "customData: \n  scheduledTime: \n  passthrough: "},
        {"a response: its class name and the status",
         [] { return ferrox::ObjectRef(ferrox::New<SendPlayerPushNotificationResponse>().Get()); },
         "SendPlayerPushNotificationResponse: \n  Status: Success"},
        {"the registration's response",
         [] {
             return ferrox::ObjectRef(ferrox::New<RegisterPushNotificationTokenResponse>().Get());
         },
         "RegisterPushNotificationTokenResponse: \n  Status: Success"},
    };
    for (const Case& c : cases) {
        ferrox::ObjectRef object = c.make();
        EXPECT_EQ(FormText(object.Get()), c.text) << c.what;
    }
    // A passthrough given to the constructor is kept until the request operation replaces it.
    auto registration = ferrox::New<RegisterPushNotificationTokenRequest>(
        Text("udid"), Text("token"), Texts({"t"}), Text("tx-2"));
    EXPECT_EQ(registration->passthrough->ToUtf8(), "tx-2");
    EXPECT_FALSE(
        ferrox::New<RegisterPushNotificationTokenRequest>(Text("udid"), Text("token"), Texts({}))
            ->passthrough);
}

// The chat, escrow and group membership messages: lists of players and items, records below
// their labels, the notifications without a passthrough line and the one response with it.
TEST(ServiceMessageTextTest, ChatEscrowAndGroupMembershipTexts) {
    struct Case {
        const char* what;
        std::function<ferrox::ObjectRef()> make;
        const char* text;
    };
    auto player = [](const char* id, const char* nick) {
        return ferrox::New<PlayerInfo>(Text(id), Text(nick));
    };
    auto account = [](EscrowOwnerType type, const char* owner) {
        return ferrox::New<EscrowAccount>(type, Text(owner));
    };
    auto item = [](const char* id,
                   std::initializer_list<std::pair<const char*, const char*>> attrs) {
        auto list = List<ferrox::Ref<EscrowAttribute>>::New();
        for (const auto& [name, value] : attrs)
            list->Add(ferrox::New<EscrowAttribute>(Text(name), Text(value)));
        return ferrox::New<EscrowItem>(Text(id), 2, Text("gem"), 5, System::DateTime(), list);
    };
    const Case cases[] = {
        {"no rooms: the label straight before the line break",
         [] { return ferrox::ObjectRef(ferrox::New<GetJoinedRoomsResponse>().Get()); },
         "GetJoinedRoomsResponse: \n  rooms: \n  Status: Success"},
        {"players on the label's line, the last followed by two line breaks",
         [&] {
             auto r = ferrox::New<GetPlayersInRoomResponse>();
             r->roomName = Text("lobby");
             r->players = List<ferrox::Ref<PlayerInfo>>::New();
             r->players->Add(player("p-1", "Rook"));
             r->players->Add(player("p-2", "Ada"));
             return ferrox::ObjectRef(r.Get());
         },
         "GetPlayersInRoomResponse: \n  roomName: lobby\n  players:     playerId: p-1\n    "
         "nickName: Rook\n    playerId: p-2\n    nickName: Ada\n\n  Status: Success"},
        {"a join built with the room alone has no passthrough yet",
         [] { return ferrox::ObjectRef(ferrox::New<JoinRoomRequest>(Text("lobby")).Get()); },
         "JoinRoomRequest: \n  roomName: lobby\n  passthrough: "},
        {"a private message with its passthrough",
         [] {
             return ferrox::ObjectRef(
                 ferrox::New<SendPrivateMessageRequest>(Text("p-2"), Text("hi"), Text("tx-1"))
                     .Get());
         },
         "SendPrivateMessageRequest: \n  to: p-2\n  message: hi\n  passthrough: tx-1"},
        {"a room message pushed: no passthrough line, even with one set",
         [&] {
             auto n = ferrox::New<ReceiveRoomMessageNotification>();
             n->fromPlayerInfo = player("p-1", "Rook");
             n->room = Text("lobby");
             n->message = Text("hello");
             n->passthrough = Text("p-9");
             return ferrox::ObjectRef(n.Get());
         },
         "ReceiveRoomMessageNotification: \n  fromPlayerInfo:     playerId: p-1\n    nickName: "
         "Rook\n  room: lobby\n  message: hello\n  timestamp: 01/01/0001 00:00:00"},
        {"the muted player on the label's line, then the status",
         [&] {
             auto n = ferrox::New<PlayerMutedNotification>();
             n->playerInfo = player("p-3", "Mole");
             return ferrox::ObjectRef(n.Get());
         },
         "PlayerMutedNotification: \n  playerInfo:     playerId: p-3\n    nickName: Mole\n  "
         "Status: Success"},
        {"accounts and items below their labels, attributes each followed by a blank",
         [&] {
             auto items = List<ferrox::Ref<EscrowItem>>::New();
             items->Add(item("i-1", {{"colour", "red"}, {"size", "L"}}));
             return ferrox::ObjectRef(
                 ferrox::New<AddQueuedItemsRequest>(account(EscrowOwnerType::PLAYER, "p-1"),
                                                    account(EscrowOwnerType::GROUP, "g-1"), items,
                                                    Text("gifts"), 40)
                     .Get());
         },
         "AddQueuedItemsRequest: \n  ownerId: \n    ownerType: PLAYER\n    ownerId: p-1\n  "
         "targetId: \n    ownerType: GROUP\n    ownerId: g-1\n  items: \n    id: i-1\n    "
         "weight: 2\n    type: gem\n    count: 5\n    expirationDate: 01/01/0001 00:00:00\n    "
         "attributes: \n    name: colour\n    value: red     name: size\n    value: L \n\n  "
         "queueName: gifts\n  queueMaxWeight: 40\n  passthrough: "},
        {"an absent account and list: their labels alone",
         [] { return ferrox::ObjectRef(ferrox::New<GetQueuedItemsRequest>().Get()); },
         "GetQueuedItemsRequest: \n  accountId: \n\n  filter: ALL\n  queueName: \n  "
         "passthrough: "},
        {"item identifiers after their label's line break, each followed by a blank",
         [&] {
             return ferrox::ObjectRef(
                 ferrox::New<ClaimQueuedItemsRollbackRequest>(
                     account(EscrowOwnerType::GROUP, "g-1"), Texts({"i-1", "i-2"}), Text("tx-2"))
                     .Get());
         },
         "ClaimQueuedItemsRollbackRequest: \n  accountId: \n    ownerType: GROUP\n    ownerId: "
         "g-1\n  itemIds: \ni-1 i-2 \n  passthrough: tx-2"},
        {"pending items, each followed by a line break",
         [&] {
             auto r = ferrox::New<ClaimQueuedItemsBeginResponse>();
             r->pendingItemIds = List<ferrox::Ref<EscrowItem>>::New();
             r->pendingItemIds->Add(item("i-1", {}));
             r->pendingItemIds->Add(item("i-2", {}));
             return ferrox::ObjectRef(r.Get());
         },
         "ClaimQueuedItemsBeginResponse: \n  pendingItemIds: \n    id: i-1\n    weight: 2\n    "
         "type: gem\n    count: 5\n    expirationDate: 01/01/0001 00:00:00\n    attributes: \n\n"
         "    id: i-2\n    weight: 2\n    type: gem\n    count: 5\n    expirationDate: 01/01/0001 "
         "00:00:00\n    attributes: \n\n\n  Status: Success"},
        {"a claim answer without fields",
         [] { return ferrox::ObjectRef(ferrox::New<ClaimQueuedItemsCommitResponse>().Get()); },
         "ClaimQueuedItemsCommitResponse: \n  Status: Success"},
        {"the deletion's answer carries its passthrough line",
         [] {
             auto r = ferrox::New<DeleteGroupResponse>();
             r->groupName = Text("A1");
             r->groupType = Text("Alliance");
             r->passthrough = Text("tx-3");
             return ferrox::ObjectRef(r.Get());
         },
         "DeleteGroupResponse: \n  groupName: A1\n  groupType: Alliance\n  passthrough: tx-3\n  "
         "Status: Success"},
        {"leaving's answer with the same values does not",
         [] {
             auto r = ferrox::New<LeaveGroupResponse>();
             r->groupName = Text("A1");
             r->groupType = Text("Alliance");
             r->passthrough = Text("tx-3");
             return ferrox::ObjectRef(r.Get());
         },
         "LeaveGroupResponse: \n  groupName: A1\n  groupType: Alliance\n  Status: Success"},
        {"members below their label, permissions each followed by a blank",
         [&] {
             auto r = ferrox::New<GetMyGroupMembersResponse>();
             r->totalMemberSize = std::int64_t{1} << 33;
             r->members = List<ferrox::Ref<MyGroupMember>>::New();
             r->members->Add(ferrox::New<MyGroupMember>(player("p-1", "Rook"), Text("owner"),
                                                        Texts({"kick", "invite"})));
             return ferrox::ObjectRef(r.Get());
         },
         "GetMyGroupMembersResponse: \n  group: \n\n  pageIndex: 0\n  memberSize: 0\n  "
         "totalPages: 0\n  totalMemberSize: 8589934592\n  members: \n    playerInfo: \n    "
         "playerId: p-1\n    nickName: Rook\n    role: owner\n    permissions: kick invite \n\n  "
         "Status: Success"},
        {"a state push: no passthrough, the change by its member's name",
         [] {
             auto n = ferrox::New<GroupStateModifiedNotification>();
             n->currentValue = Text("Wolves II");
             n->oldValue = Text("Wolves");
             n->modificationType = GroupStateModificationType::NAME_CHANGED;
             n->passthrough = Text("p-9");
             return ferrox::ObjectRef(n.Get());
         },
         "GroupStateModifiedNotification: \n  currentValue: Wolves II\n  oldValue: Wolves\n  "
         "group: \n\n  modificationType: NAME_CHANGED"},
    };
    for (const Case& c : cases) {
        ferrox::ObjectRef object = c.make();
        EXPECT_EQ(FormText(object.Get()), c.text) << c.what;
    }
}

// The matchmaking, lock, member attribute, currency and e-mail password messages, whose
// lists and closing lines each have a layout of their own.
TEST(ServiceMessageTextTest, MatchmakingLockMemberAttributeAndCurrencyTexts) {
    struct Case {
        const char* what;
        std::function<ferrox::ObjectRef()> make;
        std::string text;
    };
    auto player = [](const char* id, const char* nick) {
        return ferrox::New<PlayerInfo>(Text(id), Text(nick));
    };
    const std::string emptyLock = "    playerInfo: \n    whenLocked: 01/01/0001 00:00:00\n    "
                                  "attributesModifiedWhenLocked: \n    lockerAttributes: \n    "
                                  "reverseLockTime: 01/01/0001 00:00:00\n";
    const std::vector<Case> cases = {
        {"a forgotten password: the language after the versions",
         [] {
             return ferrox::ObjectRef(
                 ferrox::New<ForgotEmailPasswordRequest>(Text("a@b.c"), Text("g"), Text("de"))
                     .Get());
         },
         "ForgotEmailPasswordRequest: \n  email: a@b.c\n  gameId: g\n  protocolVersion: 1\n  "
         "clientSdkVersion: 2.1.9\n  languageCode: de\n  passthrough: "},
        {"a forgotten password without a language",
         [] {
             return ferrox::ObjectRef(
                 ferrox::New<ForgotEmailPasswordRequest>(Text("a@b.c"), Text("g")).Get());
         },
         "ForgotEmailPasswordRequest: \n  email: a@b.c\n  gameId: g\n  protocolVersion: 1\n  "
         "clientSdkVersion: 2.1.9\n  languageCode: \n  passthrough: "},
        {"the password answers: the status alone",
         [] { return ferrox::ObjectRef(ferrox::New<UpdateEmailPasswordResponse>().Get()); },
         "UpdateEmailPasswordResponse: \n  Status: Success"},
        {"the forgotten password's answer: the status alone",
         [] { return ferrox::ObjectRef(ferrox::New<ForgotEmailPasswordResponse>().Get()); },
         "ForgotEmailPasswordResponse: \n  Status: Success"},
        {"the nickname check with its versions",
         [] {
             return ferrox::ObjectRef(
                 ferrox::New<CheckNickNameRequest>(Text("Rook"), Text("g"), Text("tx-1")).Get());
         },
         "CheckNickNameRequest: \n  nickName: Rook\n  gameId: g\n  protocolVersion: 1\n  "
         "clientSdkVersion: 2.1.9\n  passthrough: tx-1"},
        {"scores closing the request: the passthrough right after the last line break",
         [] {
             auto scores = List<ferrox::Ref<MatchmakingScore>>::New();
             scores->Add(ferrox::New<MatchmakingScore>(Text("b1"), Text("p-1"),
                                                       std::numeric_limits<std::int64_t>::max()));
             scores->Add(ferrox::New<MatchmakingScore>(Text("b2"), Text("p-2"),
                                                       std::numeric_limits<std::int64_t>::min()));
             return ferrox::ObjectRef(ferrox::New<SetMatchmakingScoresRequest>(scores).Get());
         },
         "SetMatchmakingScoresRequest: \n  matchmakingScores: \n    matchmakingId: b1\n    "
         "playerId: p-1\n    score: 9223372036854775807\n    matchmakingId: b2\n    playerId: "
         "p-2\n    score: -9223372036854775808\n  passthrough: "},
        {"boards changed, each on its own line, the status right after",
         [] {
             auto r = ferrox::New<ApplyDeltaToMatchmakingScoresResponse>();
             r->matchmakingIds = Texts({"b1", "b2"});
             return ferrox::ObjectRef(r.Get());
         },
         "ApplyDeltaToMatchmakingScoresResponse: \n  matchmakingIds: \nb1\nb2\n  Status: Success"},
        {"players made active: boards on lines of their own, players on one line",
         [] {
             return ferrox::ObjectRef(ferrox::New<SetMatchmakingPlayersActiveRequest>(
                                          Texts({"b1", "b2"}), Texts({"p-1", "p-2"}))
                                          .Get());
         },
         "SetMatchmakingPlayerActiveRequest: \n  listMatchmakingIds: \nb1\nb2\n  playerIdsString: "
         "p-1 p-2 \n  passthrough: "},
        {"players made inactive, a time to live beyond 32 bits kept whole",
         [] {
             auto ttls = List<ferrox::Ref<PlayerAndTTL>>::New();
             ttls->Add(ferrox::New<PlayerAndTTL>(Text("p-1"), std::int64_t{3000000000}));
             return ferrox::ObjectRef(
                 ferrox::New<SetMatchmakingPlayersInactiveRequest>(Texts({"b1"}), ttls).Get());
         },
         "SetMatchmakingPlayersInactiveRequest: \n  listMatchmakingIds: \nb1\n  "
         "listPlayersAndTTLs: \n    playerId: p-1\n    timeToLiveInSeconds: 3000000000\n\n  "
         "passthrough: "},
        {"statuses each ending in a line break and a blank",
         [] {
             auto r = ferrox::New<SetMatchmakingPlayersInactiveResponse>();
             r->inactivePlayerIds = List<ferrox::Ref<PlayerAndStatus>>::New();
             r->inactivePlayerIds->Add(
                 ferrox::New<PlayerAndStatus>(Text("p-1"), MatchmakingErrorType::INVALID_TTL));
             r->inactivePlayerIds->Add(ferrox::New<PlayerAndStatus>(
                 Text("p-2"), MatchmakingErrorType::ACTIVE_PID_NOT_FOUND));
             return ferrox::ObjectRef(r.Get());
         },
         "SetMatchmakingPlayerInactiveResponse: \n  inactivePlayerIds:     playerId: p-1\n    "
         "errorStatus: INVALID_TTL\n     playerId: p-2\n    errorStatus: ACTIVE_PID_NOT_FOUND\n "
         "\n  Status: Success"},
        {"board sizes asked: boards each followed by two blanks",
         [] {
             return ferrox::ObjectRef(ferrox::New<GetMatchmakingBoardsSizeRequest>(
                                          Texts({"b1", "b2"}), PresenceType::EITHER)
                                          .Get());
         },
         "GetMatchmakingBoardsSizeRequest: \n  matchmakingIds: b1  b2  \n  type: EITHER\n  "
         "passthrough: "},
        {"matches asked: the standard layout",
         [] {
             return ferrox::ObjectRef(
                 ferrox::New<GetMatchesByScoreRangeRequest>(Text("b1"), PresenceType::EITHER,
                                                            Text("p-1"), -5, 5, 3, Text("tx-4"))
                     .Get());
         },
         "GetMatchesByScoreRangeRequest: \n  matchmakingId: b1\n  presenceType: EITHER\n  "
         "playerId: p-1\n  minScore: -5\n  maxScore: 5\n  numMatches: 3\n  passthrough: tx-4"},
        {"matches found: entries on the label's line, each followed by a line break",
         [] {
             auto r = ferrox::New<GetMatchesByScoreRangeResponse>();
             r->matchmakingId = Text("b1");
             r->entries = List<ferrox::Ref<RankedMatchmakingScore>>::New();
             r->entries->Add(
                 ferrox::New<RankedMatchmakingScore>(Text("b1"), Text("p-2"), 10, 4, Text("Ada")));
             return ferrox::ObjectRef(r.Get());
         },
         "GetMatchesByScoreRangeResponse: \n  matchmakingId: b1\n  entries:     matchmakingId: "
         "b1\n    playerId: p-2\n    score: 10\n    rank: 4\n    nickname: Ada\n\n  Status: "
         "Success"},
        {"board sizes: the status right after the last line break",
         [] {
             auto r = ferrox::New<GetMatchmakingBoardsSizeResponse>();
             r->matchmakingIdsAndSize = List<ferrox::Ref<MatchmakingIdAndSize>>::New();
             r->matchmakingIdsAndSize->Add(ferrox::New<MatchmakingIdAndSize>(Text("b1"), 12));
             return ferrox::ObjectRef(r.Get());
         },
         "GetMatchmakingBoardsSizeResponse: \n  matchmakingIdsAndSize: \n    matchmakingId: b1\n  "
         "  size: 12\n  Status: Success"},
        {"locks asked: attribute names each followed by a blank",
         [] {
             return ferrox::ObjectRef(
                 ferrox::New<GetPlayersWhoLockedMeRequest>(10, 0, Texts({"a", "b"})).Get());
         },
         "GetPlayersWhoLockedMeRequest: \n  maxResultsToReturn: 10\n  firstResult: 0\n  "
         "attributeNames: a b \n  passthrough: "},
        {"a lock that is not optimistic",
         [] {
             return ferrox::ObjectRef(
                 ferrox::New<LockAndGetAttributesRequest>(Texts({"a"}), 30, false, Texts({"p-1"}))
                     .Get());
         },
         "LockAndGetAttributesRequest: \n  attributeNames: a \n  lockDurationSeconds: 30\n  "
         "optimisticLocking: False\n  playerIds: p-1 \n  passthrough: "},
        {"two empty locks separated by an empty line",
         [] {
             auto r = ferrox::New<GetPlayersWhoLockedMeResponse>();
             r->lockDetails = List<ferrox::Ref<LockDetail>>::New();
             r->lockDetails->Add(ferrox::New<LockDetail>());
             r->lockDetails->Add(ferrox::New<LockDetail>());
             return ferrox::ObjectRef(r.Get());
         },
         "GetPlayersWhoLockedMeResponse: \n  lockDetails: " + emptyLock + "\n" + emptyLock +
             "\n\n  Status: Success"},
        {"no locked players: the label straight before the status line",
         [] {
             auto r = ferrox::New<LockAndGetAttributesResponse>();
             r->playerAndAttributes = List<ferrox::Ref<PlayerAndAttributes>>::New();
             return ferrox::ObjectRef(r.Get());
         },
         "LockAndGetAttributesResponse: \n  playerAndAttributes: \n  Status: Success"},
        {"the own attributes deleted: the group alone",
         [] {
             return ferrox::ObjectRef(
                 ferrox::New<DeleteAllMyGroupMemberAttributesRequest>(Text("A1"), Text("Alliance"))
                     .Get());
         },
         "DeleteAllMyGroupMemberAttributesRequest: \n  groupName: A1\n  groupType: Alliance\n  "
         "passthrough: "},
        {"a null list writes nothing after its label",
         [] {
             return ferrox::ObjectRef(ferrox::New<DeleteGroupMemberAttributesRequest>(
                                          Text("A1"), Text("Alliance"),
                                          ferrox::Ref<List<ferrox::StringRef>>(), Texts({"rank"}))
                                          .Get());
         },
         "DeleteGroupMemberAttributesRequest: \n  groupName: A1\n  groupType: Alliance\n  "
         "playerIds: \n  attributeNames: rank \n  passthrough: "},
        {"the one member below its label",
         [&] {
             auto r = ferrox::New<DeleteMyGroupMemberAttributesResponse>();
             r->memberInfo = player("p-1", "Rook");
             return ferrox::ObjectRef(r.Get());
         },
         "DeleteMyGroupMemberAttributesResponse: \n  groupName: \n  groupType: \n  memberInfo: "
         "\n    playerId: p-1\n    nickName: Rook\n  Status: Success"},
        {"members below their label, each followed by a line break",
         [&] {
             auto r = ferrox::New<DeleteAllGroupMemberAttributesResponse>();
             r->members = List<ferrox::Ref<PlayerInfo>>::New();
             r->members->Add(player("p-1", "Rook"));
             r->members->Add(player("p-2", "Ada"));
             return ferrox::ObjectRef(r.Get());
         },
         "DeleteAllGroupMemberAttributesResponse: \n  groupName: \n  groupType: \n  members: \n  "
         "  playerId: p-1\n    nickName: Rook\n    playerId: p-2\n    nickName: Ada\n\n  Status: "
         "Success"},
        {"attributes for players: two blanks before the status",
         [] {
             auto r = ferrox::New<GetGroupMemberAttributesForPlayersResponse>();
             r->groupName = Text("A1");
             r->groupType = Text("Alliance");
             return ferrox::ObjectRef(r.Get());
         },
         "GetGroupMemberAttributesForPlayersResponse: \n  groupName: A1\n  groupType: Alliance\n  "
         "playersAndAttributes: \n  Status: Success"},
        {"a page of attributes: the totals after the list, no line break ahead of them",
         [] {
             auto r = ferrox::New<GetPaginatedGroupMemberAttributesResponse>();
             r->groupName = Text("A1");
             r->groupType = Text("Alliance");
             r->totalSize = 3;
             r->totalPages = 1;
             return ferrox::ObjectRef(r.Get());
         },
         "GetPaginatedGroupMemberAttributesResponse: \n  groupName: A1\n  groupType: Alliance\n  "
         "playersAndAttributes: \n  totalSize: 3\n  totalPages: 1\n  Status: Success"},
        {"currencies asked: the passthrough alone",
         [] { return ferrox::ObjectRef(ferrox::New<GetCurrenciesRequest>().Get()); },
         "GetCurrenciesRequest: \n  passthrough: "},
        {"no currencies to store: the label's line break, then the passthrough",
         [] {
             return ferrox::ObjectRef(
                 ferrox::New<SetCurrenciesRequest>(List<ferrox::Ref<Currency>>::New()).Get());
         },
         "SetCurrenciesRequest: \n  currencies: \n  passthrough: "},
        {"a receipt filed as sent, its data left out",
         [] {
             return ferrox::ObjectRef(ferrox::New<CreateWalletReceiptRequest>(
                                          1, Text("apple"), Text("data"), ReceiptState::SENT)
                                          .Get());
         },
         "CreateWalletReceiptRequest: \n  currencyType: 1\n  providerType: apple\n  receiptData: "
         "\n  initialState: SENT\n  passthrough: "},
        {"a purchase not consumed",
         [] { return ferrox::ObjectRef(ferrox::New<ConsumeInAppPurchaseResponse>().Get()); },
         "ConsumeInAppPurchaseResponse: \n  consumed: False\n  whenConsumed: 01/01/0001 "
         "00:00:00\n  playerInfo: \n\n  productId: \n  Status: Success"},
        {"a validated purchase: the player before the product",
         [&] {
             auto r = ferrox::New<ValidateInAppPurchaseResponse>();
             r->valid = true;
             r->productId = Text("gems");
             r->playerInfo = player("p-1", "Rook");
             return ferrox::ObjectRef(r.Get());
         },
         "ValidateInAppPurchaseResponse: \n  valid: True\n  playerInfo: \n    playerId: p-1\n    "
         "nickName: Rook\n  productId: gems\n  Status: Success"},
        {"a currency beyond 32 bits below its label",
         [] {
             auto r = ferrox::New<ApplyCurrencyDeltaResponse>();
             r->currency = ferrox::New<Currency>(2, std::int64_t{1} << 40);
             return ferrox::ObjectRef(r.Get());
         },
         "ApplyCurrencyDeltaResponse: \n  playerInfo: \n\n  currency: \n    type: 2\n    value: "
         "1099511627776\n  Status: Success"},
    };
    for (const Case& c : cases) {
        ferrox::ObjectRef object = c.make();
        EXPECT_EQ(FormText(object.Get()), c.text) << c.what;
    }
}

// The player attribute, presence and search texts: string lists on their label's line, the
// players' and attributes' own layouts, and what a null list leaves.
TEST(ServiceMessageTextTest, PlayerAttributePresenceAndSearchTexts) {
    struct Case {
        const char* what;
        std::function<ferrox::ObjectRef()> make;
        std::string text;
    };
    auto player = [](const char* id, const char* nick) {
        return ferrox::New<PlayerInfo>(Text(id), Text(nick));
    };
    auto rank = [] {
        auto list = List<ferrox::Ref<PlayerAttribute>>::New();
        list->Add(ferrox::New<PlayerAttribute>(Text("rank"), ferrox::ObjectRef(Text("3").Get())));
        return list;
    };
    const std::vector<Case> cases = {
        {"attributes stored: each attribute on its lines, the passthrough given",
         [&] {
             return ferrox::ObjectRef(
                 ferrox::New<SetAttributesRequest>(Text("p-1"), rank(), Text("tx-1")).Get());
         },
         "SetAttributesRequest: \n  playerId: p-1\n  attributes: \n    name: rank\n    value: "
         "3\n\n  passthrough: tx-1"},
        {"names read for players: each name followed by two blanks",
         [] {
             return ferrox::ObjectRef(
                 ferrox::New<GetAttributesForPlayersRequest>(Texts({"p-1", "p-2"}), Texts({"rank"}))
                     .Get());
         },
         "GetAttributesForPlayersRequest: \n  playerIds: p-1  p-2  \n  attributeNames: rank  \n  "
         "passthrough: "},
        {"a null list of names: the label straight before the next line",
         [] {
             return ferrox::ObjectRef(ferrox::New<DeleteAttributesRequest>(
                                          Text("p-1"), ferrox::Ref<List<ferrox::StringRef>>())
                                          .Get());
         },
         "DeleteAttributesRequest: \n  playerId: p-1\n  attributeNames: \n  passthrough: "},
        {"no players asked about",
         [] {
             return ferrox::ObjectRef(
                 ferrox::New<GetPlayersOnlineRequest>(List<ferrox::StringRef>::New()).Get());
         },
         "GetPlayersOnlineRequest: \n  playerIds: \n  passthrough: "},
        {"attributes read: two blanks before the status",
         [&] {
             auto r = ferrox::New<GetAttributesResponse>();
             r->playerInfo = player("p-1", "Rook");
             r->attributes = rank();
             return ferrox::ObjectRef(r.Get());
         },
         "GetAttributesResponse: \n  playerInfo: \n    playerId: p-1\n    nickName: Rook\n  "
         "attributes: \n    name: rank\n    value: 3\n  Status: Success"},
        {"all attributes, none sent: the label, two blanks and the status",
         [&] {
             auto r = ferrox::New<GetAllAttributesResponse>();
             r->playerInfo = player("p-1", "Rook");
             return ferrox::ObjectRef(r.Get());
         },
         "GetAllAttributesResponse: \n  playerInfo: \n    playerId: p-1\n    nickName: Rook\n  "
         "attributes: \n  Status: Success"},
        {"attributes of players: each player by three blanks, followed by two blanks",
         [&] {
             auto r = ferrox::New<GetAttributesForPlayersResponse>();
             r->playerAndAttributesList = List<ferrox::Ref<PlayerAndAttributes>>::New();
             auto one = ferrox::New<PlayerAndAttributes>(player("p-1", "Rook"));
             one->attributes = rank();
             r->playerAndAttributesList->Add(one);
             return ferrox::ObjectRef(r.Get());
         },
         "GetAttributesForPlayersResponse: \n  playerAndAttributesList: \n   playerInfo: \n    "
         "playerId: p-1\n    nickName: Rook\n   attributes: \n    name: rank\n    value: 3\n  "
         "\n  Status: Success"},
        {"a search by nickname",
         [] {
             return ferrox::ObjectRef(ferrox::New<SearchForPlayersRequest>(
                                          PlayerCredentialType::NICKNAME, Texts({"Rook"}), 1)
                                          .Get());
         },
         "SearchForPlayersRequest: \n  playerCredentialType: NICKNAME\n  identifiers: Rook  \n  "
         "maxPlayersToReturn: 1\n  passthrough: "},
        {"players online: no blank before the list's line break",
         [&] {
             auto r = ferrox::New<GetPlayersOnlineResponse>();
             r->players = List<ferrox::Ref<PlayerInfo>>::New();
             r->players->Add(player("p-1", "Rook"));
             r->players->Add(player("p-2", "Ada"));
             return ferrox::ObjectRef(r.Get());
         },
         "GetPlayersOnlineResponse: \n  players:\n    playerId: p-1\n    nickName: Rook\n    "
         "playerId: p-2\n    nickName: Ada\n\n  Status: Success"},
        {"players found, with a credential whose identifier stays out",
         [] {
             auto r = ferrox::New<SearchForPlayersResponse>();
             r->players = List<ferrox::Ref<DetailedPlayerInfo>>::New();
             auto found = ferrox::New<DetailedPlayerInfo>();
             found->playerId = Text("p-1");
             found->nickName = Text("Rook");
             found->credentials = List<ferrox::Ref<ExternalCredential>>::New();
             auto nick = ferrox::New<ExternalCredential>();
             nick->credentialType = PlayerCredentialType::NICKNAME;
             nick->credentialId = Text("Rook");
             found->credentials->Add(nick);
             r->players->Add(found);
             return ferrox::ObjectRef(r.Get());
         },
         "SearchForPlayersResponse: \n  players:\n    playerId: p-1\n    nickName: Rook\n    "
         "credentials:\n      credentialType: NICKNAME\n      credentialId: \n\n\n  Status: "
         "Success"},
    };
    for (const Case& c : cases) {
        ferrox::ObjectRef object = c.make();
        EXPECT_EQ(FormText(object.Get()), c.text) << c.what;
    }
}

TEST(RequestConstructorTest, VersionsAndEmailPasswordHashes) {
    // MD5 of the UTF-8 text "password".
    const std::string hash = "5F-4D-CC-3B-5A-A7-65-D6-1D-83-27-DE-B8-82-CF-99";
    auto update = ferrox::New<UpdateEmailPasswordRequest>(Text("a@b.c"), Text("password"),
                                                          Text("password"), Text("g"));
    EXPECT_EQ(update->oldPassword->ToUtf8(), hash);
    EXPECT_EQ(update->newPassword->ToUtf8(), hash);
    EXPECT_EQ(update->protocolVersion, 1);
    EXPECT_EQ(update->clientSdkVersion->ToUtf8(), "2.1.9");
    EXPECT_FALSE(update->passthrough);
    auto changed = ferrox::New<UpdateEmailPasswordRequest>(
        Text("a@b.c"), Text("p\u00e4ss"), Text("password"), Text("g"), Text("p-1"));
    EXPECT_EQ(changed->oldPassword->ToUtf8().size(), 47u);
    EXPECT_NE(changed->oldPassword->ToUtf8(), hash);
    EXPECT_EQ(changed->passthrough->ToUtf8(), "p-1");
    // A missing password stays missing (the request then fails its validity test).
    EXPECT_FALSE(ferrox::New<UpdateEmailPasswordRequest>(Text("a"), ferrox::StringRef(), Text("x"),
                                                         Text("g"))
                     ->oldPassword);

    auto forgot = ferrox::New<ForgotEmailPasswordRequest>(Text("a@b.c"), Text("g"));
    EXPECT_FALSE(forgot->languageCode);
    EXPECT_FALSE(forgot->passthrough);
    EXPECT_EQ(forgot->protocolVersion, 1);
    EXPECT_EQ(ferrox::New<ForgotEmailPasswordRequest>(Text("a@b.c"), Text("g"), Text("de"))
                  ->languageCode->ToUtf8(),
              "de");
    auto nick = ferrox::New<CheckNickNameRequest>(Text("Rook"), Text("g"));
    EXPECT_EQ(nick->clientSdkVersion->ToUtf8(), "2.1.9");

    // The login requests: e-mail passwords hashed, the device login's password as given; the
    // association requests take the game before the platform and store.
    auto email = ferrox::New<AuthenticateEmailPlayerRequest>(
        Text("l"), Text("a@b.c"), Text("password"), Text("g"), Text("IOS"), Text("APP_STORE"));
    EXPECT_EQ(email->password->ToUtf8(), hash);
    EXPECT_EQ(email->protocolVersion, 1);
    auto device = ferrox::New<AuthenticatePlayerRequest>(Text("l"), Text("password"), Text("g"),
                                                         Text("IOS"), Text("APP_STORE"));
    EXPECT_EQ(device->password->ToUtf8(), "password");
    EXPECT_EQ(device->clientSdkVersion->ToUtf8(), "2.1.9");
    auto associate = ferrox::New<AssociateEmailToAdditionalPlayerRequest>(
        Text("l"), Text("a@b.c"), Text("password"), Text("g"), Text("IOS"), Text("APP_STORE"),
        Text("p-2"));
    EXPECT_EQ(associate->gameId->ToUtf8(), "g");
    EXPECT_EQ(associate->platform->ToUtf8(), "IOS");
    EXPECT_EQ(associate->store->ToUtf8(), "APP_STORE");
    EXPECT_EQ(associate->password->ToUtf8(), hash);
    EXPECT_EQ(associate->passthrough->ToUtf8(), "p-2");
    auto nickname = ferrox::New<ChangeNickNameRequest>(Text("a"), Text("b"));
    EXPECT_EQ(nickname->proposedName->ToUtf8(), "b");
    auto session = ferrox::New<NewSessionRequest>(Text("2.1.9"), Text("key"));
    EXPECT_EQ(session->s->ToUtf8(), "key");
}

TEST(ServiceMessageTextTest, EveryClassWritesItsTextFieldsButNoCredential) {
    // Every text member of every message set to a value of its own: credentials never show
    // it, every other member does (a form naming a wrong key would leave it out), except the
    // push fields the push requests do not write.
    const std::set<std::string> credentials = {
        "password", "accessToken", "clientSecret", "sessionId",  "session",
        "loginId",  "oldPassword", "newPassword",  "deviceUDID", "pushNotificationDeviceToken",
        "receipt",  "receiptData", "credentialId"};
    const std::set<std::string> unwritten = {"localizedViewButtonKey", "localizedMessageKey",
                                             "launchImage", "soundFileName"};
    const std::set<std::string> pushes = {"SendGroupPushNotificationRequest",
                                          "SendPlayerPushNotificationRequest"};
    for (const ServiceMessageRow& row : ServiceMessageRows()) {
        ferrox::ObjectRef object = Vorn::JsonSupport::CreateInstance(row.cls());
        const Vorn::JsonSupport::TypeInfo& info = Vorn::JsonSupport::InfoOf(row.cls());
        std::vector<std::string> keys;
        for (const Vorn::JsonSupport::Member& m : info.fields) {
            const std::string key = Vorn::JsonSupport::Narrow(m.name);
            if (m.isStatic || m.type != ferrox::ClassOf<System::String>() || key == "description" ||
                key == "passthrough")
                continue;
            Vorn::JsonSupport::SetMemberValue(m, object.Get(),
                                              ferrox::NewString("value-of-" + key).Get());
            keys.push_back(key);
        }
        const std::string text = FormText(object.Get());
        EXPECT_TRUE(text.starts_with(std::string(row.name) + ": ") ||
                    text.starts_with("SetMatchmakingPlayer"))
            << text;
        for (const std::string& key : keys) {
            const bool shown = text.find("value-of-" + key) != std::string::npos;
            if (credentials.contains(key)) {
                EXPECT_FALSE(shown) << row.name << "." << key;
            } else if (!(pushes.contains(row.name) && unwritten.contains(key))) {
                EXPECT_TRUE(shown) << row.name << "." << key << "\n" << text;
            }
        }
    }
}

// A mail's subject may carry the sender and the alliance before its text, joined by ":\t:".
TEST(MailMessageDisplayTest, SubjectPiecesAsShown) {
    struct Case {
        const char* subject;
        const char* sender;
        const char* alliance;
        const char* text;
    };
    const Case cases[] = {
        {"", "", "", ""},
        {"  Plain subject  ", "Plain subject", "", "  Plain subject  "},
        {"Rook:\t:Nightjars:\t:  Meet at dawn ", "Rook", "Nightjars", "Meet at dawn"},
        {" Rook :\t: Owls ", "Rook", "Owls", " Rook :\t: Owls "},
        {":\t::\t:", "", "", ""},
        {"a:\t:b:\t:c:\t:d", "a", "b", "c:\t:d"},
    };
    for (const Case& c : cases) {
        auto mail = ferrox::New<MailMessage>();
        mail->subject = Text(c.subject);
        EXPECT_EQ(ferrox::ToUtf8(mail->GetSenderToDisplay().Get()), c.sender) << c.subject;
        EXPECT_EQ(ferrox::ToUtf8(mail->GetAllianceToDisplay().Get()), c.alliance) << c.subject;
        EXPECT_EQ(ferrox::ToUtf8(mail->GetSubjectToDisplay().Get()), c.text) << c.subject;
    }
    // The separator: colon, tab, colon, the one element of the separator array.
    ASSERT_EQ(std::size(MailMessage::SUBJECT_SPLIT_SEPERATOR), 1u);
    EXPECT_EQ(MailMessage::SUBJECT_SPLIT_SEPERATOR[0], std::u16string_view(u":\t:"));
    auto none = ferrox::New<MailMessage>();
    EXPECT_EQ(ferrox::ToUtf8(none->GetSenderToDisplay().Get()), "");
    EXPECT_EQ(ferrox::ToUtf8(none->GetSubjectToDisplay().Get()), "");
}

TEST(MailMessageDisplayTest, NotificationAndInboxStatusConstructors) {
    auto mail = ferrox::New<MailMessage>();
    auto bare = ferrox::New<MailMessageNotification>(mail);
    EXPECT_EQ(bare->message.Get(), mail.Get());
    EXPECT_EQ(bare->passthrough.Get(), nullptr);
    auto paired = ferrox::New<MailMessageNotification>(mail, Text("p-3"));
    EXPECT_EQ(ferrox::ToUtf8(paired->passthrough.Get()), "p-3");
    auto status = ferrox::New<GetInboxStatusRequest>(Text("p-4"));
    EXPECT_EQ(status->tags.Get(), nullptr);
    EXPECT_EQ(ferrox::ToUtf8(status->passthrough.Get()), "p-4");
    EXPECT_EQ(ferrox::New<GetInboxStatusRequest>()->passthrough.Get(), nullptr);
}

TEST(RequestConstructorTest, PassthroughWhereEachRequestTakesItAndFieldsLeftUnset) {
    // Each row: the text form of a request made by one constructor, which shows every field
    // it set, every one it left at its default, and the passthrough.
    struct Case {
        const char* what;
        std::function<ferrox::ObjectRef()> make;
        const char* text;
    };
    const Case cases[] = {
        {"rank range, passthrough before the entity type",
         [] {
             return ferrox::ObjectRef(ferrox::New<GetLeaderboardEntriesByRankRangeRequest>(
                                          Text("power"), 1, 9, Text("p-1"), EntityType::GROUP)
                                          .Get());
         },
         "GetLeaderboardEntriesByRankRangeRequest: \n  leaderboardName: power\n  minRank: 1\n  "
         "maxRank: 9\n  type: GROUP\n  passthrough: p-1"},
        {"owners, passthrough before the entity type",
         [] {
             return ferrox::ObjectRef(
                 ferrox::New<GetLeaderboardEntriesRequest>(Text("power"), Texts({"a", "b"}),
                                                           Text("p-2"), EntityType::GROUP)
                     .Get());
         },
         "GetLeaderboardEntriesRequest: \n  leaderboardName: power\n  ownerIds: a  b  \n  type: "
         "GROUP\n  passthrough: p-2"},
        {"score range without a sort order, with a passthrough",
         [] {
             return ferrox::ObjectRef(
                 ferrox::New<GetLeaderboardEntriesByScoreRangeRequest>(
                     Text("power"), -5, 5, 0, 20, Text("p-3"), EntityType::PLAYER)
                     .Get());
         },
         "GetLeaderboardEntriesByScoreRangeRequest: \n  leaderboardName: power\n  minScore: -5\n  "
         "maxScore: 5\n  page: 0\n  pageSize: 20\n  type: PLAYER\n  sortOrder: DEFAULT\n  "
         "passthrough: p-3"},
        {"score range with a sort order and a passthrough",
         [] {
             return ferrox::ObjectRef(ferrox::New<GetLeaderboardEntriesByScoreRangeRequest>(
                                          Text("power"), -5, 5, 1, 20, Text("p-4"),
                                          EntityType::GROUP, LeaderboardSortingOrder::ASCENDING)
                                          .Get());
         },
         "GetLeaderboardEntriesByScoreRangeRequest: \n  leaderboardName: power\n  minScore: -5\n  "
         "maxScore: 5\n  page: 1\n  pageSize: 20\n  type: GROUP\n  sortOrder: ASCENDING\n  "
         "passthrough: p-4"},
        {"an entry of three values, no free text",
         [] {
             return ferrox::ObjectRef(
                 ferrox::New<LeaderboardEntry>(Text("power"), Text("o-1"), 7).Get());
         },
         "    leaderboardName: power\n    ownerId: o-1\n    value: 7\n    extraInfo: "},
        {"mail page without tags, with a passthrough",
         [] {
             return ferrox::ObjectRef(ferrox::New<GetMailRequest>(0, 20, true, Text("p-5")).Get());
         },
         "GetMailRequest: \n  page: 0\n  size: 20\n  unreadMessagesOnly: True\n  tags: \n  "
         "passthrough: p-5"},
        {"mail page with tags and a passthrough",
         [] {
             return ferrox::ObjectRef(
                 ferrox::New<GetMailRequest>(1, 20, false, Texts({"report"}), Text("p-6")).Get());
         },
         "GetMailRequest: \n  page: 1\n  size: 20\n  unreadMessagesOnly: False\n  tags: report \n "
         " passthrough: p-6"},
        {"sent mail page without tags, with a passthrough",
         [] {
             return ferrox::ObjectRef(
                 ferrox::New<GetSentMailMessagesRequest>(2, 10, Text("p-7")).Get());
         },
         "GetSentMailMessagesRequest: \n  page: 2\n  size: 10\n  tags: \n  passthrough: p-7"},
        {"sent mail page with tags, no passthrough",
         [] {
             return ferrox::ObjectRef(
                 ferrox::New<GetSentMailMessagesRequest>(2, 10, Texts({"a", "b"})).Get());
         },
         "GetSentMailMessagesRequest: \n  page: 2\n  size: 10\n  tags: a b \n  passthrough: "},
        {"mail of four values: no tags, no passthrough",
         [] {
             return ferrox::ObjectRef(
                 ferrox::New<SendMailRequest>(Text("f"), Text("t"), Text("s"), Text("b")).Get());
         },
         "SendMailRequest: \n  fromPlayerId: f\n  toPlayerId: t\n  subject: s\n  body: b\n  tags: "
         "\n  passthrough: "},
        {"mail with tags: no passthrough",
         [] {
             return ferrox::ObjectRef(ferrox::New<SendMailRequest>(Text("f"), Text("t"), Text("s"),
                                                                   Text("b"), Texts({"x"}))
                                          .Get());
         },
         "SendMailRequest: \n  fromPlayerId: f\n  toPlayerId: t\n  subject: s\n  body: b\n  tags: "
         "x \n  passthrough: "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormText(c.make().Get()), c.text) << c.what;

    // A mail inside a notification or a response keeps its own text: on a line of its own after
    // the notification's label, straight after the response's.
    auto mail = ferrox::New<MailMessage>();
    mail->id = Text("m-1");
    mail->subject = Text("s");
    mail->tags = Texts({"x", "y"});
    const std::string mailText = FormText(mail.Get());
    EXPECT_EQ(mailText.rfind("    id: m-1\n", 0), 0u) << mailText;
    EXPECT_NE(mailText.find("\n    tags: x y \n"), std::string::npos) << mailText;
    EXPECT_EQ(FormText(ferrox::New<MailMessageNotification>(mail, Text("p-8")).Get()),
              "MailMessageNotification: \n  message: \n" + mailText + "\n  passthrough: p-8");
    EXPECT_EQ(FormText(ferrox::New<MailMessageNotification>(mail).Get()),
              "MailMessageNotification: \n  message: \n" + mailText + "\n  passthrough: ");
    auto byId = ferrox::New<GetMailMessageByIdResponse>();
    byId->mail = mail;
    EXPECT_EQ(
        FormText(byId.Get()).rfind("GetMailMessageByIdResponse: \n  mail: " + mailText + "\n  ", 0),
        0u);
    EXPECT_EQ(FormText(ferrox::New<GetInboxStatusRequest>().Get()),
              "GetInboxStatusRequest: \n  tags: \n  passthrough: ");
    EXPECT_EQ(
        FormText(ferrox::New<DeleteReadMailMessagesRequest>(Text("r"), Texts({"a", "b"})).Get()),
        "DeleteReadMailMessagesRequest: \n  recipientPlayerId: r\n  tags: a, b\n  passthrough: ");

    // The mail's expiry is absent unless given, and travels as given.
    EXPECT_FALSE(
        ferrox::New<SendMailRequest>(Text("f"), Text("t"), Text("s"), Text("b"), Texts({"x"}))
            ->expiryDate);
    auto expiring = ferrox::New<SendMailRequest>(Text("f"), Text("t"), Text("s"), Text("b"),
                                                 Texts({"x"}), ferrox::Box(std::int64_t{5}));
    EXPECT_TRUE(expiring->expiryDate);
    EXPECT_FALSE(expiring->passthrough);
}

TEST(RequestConstructorTest, RecordsAndPushRequestsFillWhatTheirConstructorsTake) {
    // A player given alone: an empty list to add attributes to, not a null one.
    auto info = ferrox::New<PlayerInfo>(Text("p1"));
    auto alone = ferrox::New<PlayerAndAttributes>(info);
    EXPECT_EQ(alone->playerInfo.Get(), info.Get());
    ASSERT_TRUE(alone->attributes);
    EXPECT_EQ(alone->attributes->Count(), 0);
    EXPECT_FALSE(ferrox::New<PlayerAndAttributes>()->attributes);

    // The short push request leaves the localized texts, the image and the sound null and the
    // number 0; neither constructor takes a passthrough.
    auto push = ferrox::New<SendPlayerPushNotificationRequest>(
        Texts({"p1"}), Text("hello"), Texts({"t"}), ferrox::New<TextMap>(),
        System::Collections::Generic::List<System::DateTime>::New());
    EXPECT_EQ(push->message->ToUtf8(), "hello");
    EXPECT_TRUE(push->tags && push->customData && push->scheduledTime);
    EXPECT_FALSE(push->localizedViewButtonKey || push->localizedMessageKey ||
                 push->localizedMessageKeyArgs || push->launchImage || push->soundFileName);
    EXPECT_EQ(push->displayNumber, 0);
    EXPECT_FALSE(push->passthrough);
    auto full = ferrox::New<SendPlayerPushNotificationRequest>(
        Texts({"p1"}), Text("hello"), Text("view"), Text("key"), Texts({"a"}), Text("image"), 7,
        Text("sound"), Texts({"t"}), ferrox::New<TextMap>(),
        System::Collections::Generic::List<System::DateTime>::New());
    EXPECT_EQ(full->displayNumber, 7);
    EXPECT_EQ(full->soundFileName->ToUtf8(), "sound");
    EXPECT_EQ(full->localizedMessageKeyArgs->Count(), 1);
    EXPECT_FALSE(full->passthrough);
}

TEST(PlayerRecordTest, RecordsEqualByTheirIdentifierAlone) {
    auto record = [](const char* id, const char* nick) {
        return ferrox::New<PlayerInfo>(id ? Text(id) : ferrox::StringRef(),
                                       nick ? Text(nick) : ferrox::StringRef());
    };
    auto detailed = [](const char* id) {
        auto d = ferrox::New<DetailedPlayerInfo>();
        d->playerId = id ? Text(id) : ferrox::StringRef();
        return d;
    };
    struct Case {
        const char* what;
        ferrox::ObjectRef a;
        ferrox::ObjectRef b;
        bool equal;
    };
    const Case cases[] = {
        {"another nickname", record("p1", "Ann"), record("p1", "Bob"), true},
        {"no nickname", record("p1", "Ann"), record("p1", nullptr), true},
        {"letter case counts", record("p1", "Ann"), record("P1", "Ann"), false},
        {"the bare identifier", record("p1", "Ann"), Text("p1"), true},
        {"another bare text", record("p1", "Ann"), Text("P1"), false},
        {"a plain record equals a detailed one", record("p1", nullptr), detailed("p1"), true},
        {"a detailed record does not equal a plain one", detailed("p1"), record("p1", nullptr),
         false},
        {"two detailed records", detailed("p1"), detailed("p1"), true},
        {"the other has no identifier", record("p1", nullptr), record(nullptr, nullptr), false},
        {"neither has one", record(nullptr, nullptr), record(nullptr, nullptr), false},
        {"nothing to compare with", record("p1", nullptr), ferrox::ObjectRef(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ferrox::corlib::ObjectEquals(c.a.Get(), c.b.Get()), c.equal) << c.what;
    // One hash for every record, whatever its identifier.
    EXPECT_EQ(ferrox::corlib::ObjectHashCode(record("p1", "Ann").Get()), 0);
    EXPECT_EQ(ferrox::corlib::ObjectHashCode(record("p2", nullptr).Get()), 0);
    EXPECT_EQ(ferrox::corlib::ObjectHashCode(detailed("p3").Get()), 0);
}

// A summary is its group: name and type decide, nothing else does, and every summary hashes
// alike.
TEST(GroupRecordTest, SummariesEqualByNameAndType) {
    auto summary = [](const char* name, const char* type, std::int32_t size, const char* owner) {
        auto s = ferrox::New<GroupSummary>();
        s->name = name ? Text(name) : ferrox::StringRef();
        s->type = type ? Text(type) : ferrox::StringRef();
        s->groupSize = size;
        s->ownerPlayerInfo = ferrox::New<PlayerInfo>(Text(owner));
        return s;
    };
    auto descriptor = ferrox::New<GroupDescriptor>(Text("Wolves"), Text("Alliance"));
    EXPECT_FALSE(descriptor->groupId);
    struct Case {
        const char* what;
        ferrox::ObjectRef a;
        ferrox::ObjectRef b;
        bool equal;
    };
    const Case cases[] = {
        {"another owner and size", summary("Wolves", "Alliance", 3, "p1"),
         summary("Wolves", "Alliance", 9, "p2"), true},
        {"another name", summary("Wolves", "Alliance", 3, "p1"),
         summary("Bears", "Alliance", 3, "p1"), false},
        {"letter case counts", summary("Wolves", "Alliance", 3, "p1"),
         summary("wolves", "Alliance", 3, "p1"), false},
        {"another type", summary("Wolves", "Alliance", 3, "p1"),
         summary("Wolves", "Guild", 3, "p1"), false},
        {"two null names", summary(nullptr, "Alliance", 3, "p1"),
         summary(nullptr, "Alliance", 5, "p2"), true},
        {"a null name and a name", summary(nullptr, "Alliance", 3, "p1"),
         summary("Wolves", "Alliance", 3, "p1"), false},
        {"nothing to compare with", summary("Wolves", "Alliance", 3, "p1"), ferrox::ObjectRef(),
         false},
        {"another class", summary("Wolves", "Alliance", 3, "p1"), descriptor, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ferrox::corlib::ObjectEquals(c.a.Get(), c.b.Get()), c.equal) << c.what;
    EXPECT_EQ(ferrox::corlib::ObjectHashCode(summary("Wolves", "Alliance", 3, "p1").Get()), 0);
    EXPECT_EQ(ferrox::corlib::ObjectHashCode(summary("Bears", "Guild", 1, "p2").Get()), 0);
    auto status = ferrox::New<GroupDescriptorWithStatus>(GroupSubscriptionStatus::UNSUBSCRIBED);
    EXPECT_EQ(status->subscriptionStatus, GroupSubscriptionStatus::UNSUBSCRIBED);
    EXPECT_FALSE(status->groupName);
}

// A summary's text inside the search answer: the owner below its label, each attribute and each
// member followed by a line feed, and no group identifier.
TEST(GroupRecordTest, SummaryTextShowsOwnerAttributesAndMembers) {
    auto summary = ferrox::New<GroupSummary>();
    summary->name = Text("Wolves");
    summary->ownerPlayerInfo = ferrox::New<PlayerInfo>(Text("p-1"), Text("Ann"));
    summary->type = Text("Alliance");
    summary->groupSize = 2;
    summary->isOpen = true;
    summary->attributes = List<ferrox::Ref<GroupAttribute>>::New();
    summary->attributes->Add(
        ferrox::New<GroupAttribute>(Text("motto"), ferrox::ObjectRef(Text("x").Get())));
    summary->members = List<ferrox::Ref<PlayerInfo>>::New();
    summary->members->Add(ferrox::New<PlayerInfo>(Text("p-1"), Text("Ann")));
    summary->members->Add(ferrox::New<PlayerInfo>(Text("p-2"), Text("Bo")));
    EXPECT_EQ(FormText(summary.Get()),
              "    name: Wolves\n    ownerPlayerInfo: \n    playerId: p-1\n    nickName: Ann\n"
              "    type: Alliance\n    groupSize: 2\n    isOpen: True\n    attributes: \n"
              "    name: motto\n    value: x\n\n    members: \n    playerId: p-1\n    nickName: "
              "Ann\n    playerId: p-2\n    nickName: Bo\n");
    auto empty = ferrox::New<GroupSummary>();
    EXPECT_EQ(FormText(empty.Get()),
              "    name: \n    ownerPlayerInfo: \n\n    type: \n    groupSize: 0\n    isOpen: "
              "False\n    attributes: \n\n    members: \n");
}

// A list of enumeration values travels as their names, like a single one; empty event lists
// write nothing between their label and the status line.
TEST(ServiceMessageBsonTest, CalendarStateFiltersTravelAsNames) {
    auto states = List<CalendarEventState>::New();
    states->Add(CalendarEventState::ACTIVE);
    states->Add(CalendarEventState::CONSUMED);
    auto request =
        ferrox::New<GetCalendarEventsRequest>(Texts({"season"}), 1, 2, 0, Texts({}), states);
    const Bytes bytes = Bson::SerializeToByteArray(request.Get());
    bson_t doc;
    ASSERT_TRUE(bson_init_static(&doc, bytes.data(), bytes.size()));
    bson_iter_t it;
    bson_iter_t child;
    ASSERT_TRUE(bson_iter_init_find(&it, &doc, "stateFilter"));
    ASSERT_TRUE(BSON_ITER_HOLDS_ARRAY(&it));
    ASSERT_TRUE(bson_iter_recurse(&it, &child));
    std::vector<std::string> names;
    while (bson_iter_next(&child)) {
        ASSERT_TRUE(BSON_ITER_HOLDS_UTF8(&child));
        names.emplace_back(bson_iter_utf8(&child, nullptr));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ACTIVE", "CONSUMED"}));
    auto back = Bson::DeserializeFromBson(bytes, ferrox::ClassOf<GetCalendarEventsRequest>());
    auto* read = static_cast<GetCalendarEventsRequest*>(back.Get());
    ASSERT_TRUE(read && read->stateFilter);
    ASSERT_EQ(read->stateFilter->Count(), 2);
    EXPECT_EQ((*read->stateFilter)[1], CalendarEventState::CONSUMED);

    auto response = ferrox::New<GetCalendarEventsResponse>();
    response->events = List<ferrox::Ref<CalendarEvent>>::New();
    const std::string text = ferrox::corlib::ObjectToString(response.Get())->ToUtf8();
    EXPECT_EQ(text.rfind("GetCalendarEventsResponse: \n  events: \n  ", 0), 0u) << text;
}

// The calendar texts: the event requests write no passthrough line, the summaries request writes
// its lines in its constructor's order, lists of texts and state names each end with a blank, an
// event's data shows its type and not its bytes, and each listed event ends with a line feed.
TEST(ServiceMessageTextTest, CalendarRequestAndEventTexts) {
    struct Case {
        const char* what;
        std::function<ferrox::ObjectRef()> make;
        const char* text;
    };
    auto event = [](ferrox::Ref<List<ferrox::StringRef>> tags) {
        return ferrox::New<CalendarEvent>(
            Text("season"), Text("opening"), std::int64_t{1}, std::int64_t{2}, 60, std::move(tags),
            CalendarEventState::CONSUMING, ferrox::ArrayRef<std::uint8_t>::New(3));
    };
    const std::vector<Case> cases = {
        {"one event, no passthrough line",
         [] {
             return ferrox::ObjectRef(ferrox::New<GetCalendarEventRequest>(
                 Text("season"), Text("opening"), 60, Text("p-1")));
         },
         "GetCalendarEventRequest: \n  calendarName: season\n  eventName: opening\n  timezone: 60"},
        {"one summary, no passthrough line",
         [] {
             return ferrox::ObjectRef(ferrox::New<GetCalendarEventSummaryRequest>(
                 Text("season"), Text("opening"), -5, Text("p-1")));
         },
         "GetCalendarEventSummaryRequest: \n  calendarName: season\n  eventName: opening\n  "
         "timezone: -5"},
        {"events in a window, state names each followed by a blank",
         [] {
             auto states = List<CalendarEventState>::New();
             states->Add(CalendarEventState::ACTIVE);
             states->Add(CalendarEventState::CONSUMED);
             return ferrox::ObjectRef(ferrox::New<GetCalendarEventsRequest>(
                 Texts({"a", "b"}), 1, 2, 3, Texts({"t"}), states, Text("p-2")));
         },
         "GetCalendarEventsRequest: \n  calendarNames: a b \n  startTime: 1\n  endTime: 2\n  "
         "timezone: 3\n  tagsFilter: t \n  stateFilter: ACTIVE CONSUMED \n  passthrough: p-2"},
        {"summaries in the constructor's order",
         [] {
             return ferrox::ObjectRef(ferrox::New<GetCalendarEventSummariesRequest>(
                 Texts({"a"}), Texts({"e1", "e2"}), 10, 20, -5, Text("p-3")));
         },
         "GetCalendarEventSummariesRequest: \n  calendarNames: a \n  eventNames: e1 e2 \n  "
         "startTime: 10\n  endTime: 20\n  timezone: -5\n  passthrough: p-3"},
        {"an event without tags, its data by type",
         [&] {
             auto r = ferrox::New<GetCalendarEventResponse>();
             r->calendarEvent = event(nullptr);
             return ferrox::ObjectRef(r.Get());
         },
         "GetCalendarEventResponse: \n  calendarEvent: \n    calendarName: season\n    eventName: "
         "opening\n    startTime: 1\n    endTime: 2\n    timezone: 60\n    tags: \n    state: "
         "CONSUMING\n    data: System.Byte[]\n  Status: Success"},
        {"listed events each followed by a line feed",
         [&] {
             auto r = ferrox::New<GetCalendarEventsResponse>();
             r->events = List<ferrox::Ref<CalendarEvent>>::New();
             r->events->Add(event(Texts({"x", "y"})));
             return ferrox::ObjectRef(r.Get());
         },
         "GetCalendarEventsResponse: \n  events: \n    calendarName: season\n    eventName: "
         "opening\n    startTime: 1\n    endTime: 2\n    timezone: 60\n    tags: x y \n    "
         "state: CONSUMING\n    data: System.Byte[]\n\n  Status: Success"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormText(c.make().Get()), c.text) << c.what;
}

// Leaderboard lists: a response's elements each end with a line feed and the next label follows
// indented by two blanks; a nested entry writes no class name; null fields write nothing.
TEST(ServiceMessageTextTest, LeaderboardListsAndEntries) {
    auto ranked = [](const char* owner, std::int64_t value, std::int64_t rank) {
        auto e = ferrox::New<RankedLeaderboardEntry>();
        e->leaderboardName = Text("power");
        e->ownerId = Text(owner);
        e->value = value;
        e->entryValueRank = rank;
        return e;
    };
    struct Case {
        const char* what;
        std::function<ferrox::ObjectRef()> make;
        const char* text;
    };
    const Case cases[] = {
        {"rank range answer of two entries",
         [&] {
             auto r = ferrox::New<GetLeaderboardEntriesByRankRangeResponse>();
             r->leaderboardName = Text("power");
             r->entries = List<ferrox::Ref<RankedLeaderboardEntry>>::New();
             r->entries->Add(ranked("a", INT64_MAX, 1));
             r->entries->Add(ranked("b", INT64_MIN, 2));
             r->totalEntries = 2;
             return ferrox::ObjectRef(r.Get());
         },
         "GetLeaderboardEntriesByRankRangeResponse: \n  leaderboardName: power\n  entries: \n"
         "    leaderboardName: power\n    ownerId: a\n    value: 9223372036854775807\n"
         "    extraInfo: \n    entryValueRank: 1\n"
         "    leaderboardName: power\n    ownerId: b\n    value: -9223372036854775808\n"
         "    extraInfo: \n    entryValueRank: 2\n"
         "  totalEntries: 2\n  Status: Success"},
        {"score range answer without entries",
         [] {
             auto r = ferrox::New<GetLeaderboardEntriesByScoreRangeResponse>();
             r->page = 1;
             r->pageSize = 20;
             r->totalPages = 3;
             r->totalEntries = 41;
             return ferrox::ObjectRef(r.Get());
         },
         "GetLeaderboardEntriesByScoreRangeResponse: \n  leaderboardName: \n  entries: \n"
         "  page: 1\n  pageSize: 20\n  totalPages: 3\n  totalEntries: 41\n  Status: Success"},
        {"board sizes",
         [] {
             auto r = ferrox::New<GetLeaderboardsSizeResponse>();
             r->leaderboardNamesAndSize = List<ferrox::Ref<LeaderboardNameAndSize>>::New();
             r->leaderboardNamesAndSize->Add(ferrox::New<LeaderboardNameAndSize>(Text("power"), 5));
             return ferrox::ObjectRef(r.Get());
         },
         "GetLeaderboardsSizeResponse: \n  leaderboardNamesAndSize: \n"
         "    leaderboardName: power\n    size: 5\n  Status: Success"},
        {"boards written",
         [] {
             auto r = ferrox::New<SetLeaderboardEntriesResponse>();
             r->leaderboardNames = Texts({"power", "xp"});
             return ferrox::ObjectRef(r.Get());
         },
         "SetLeaderboardEntriesResponse: \n  leaderboardNames: \npower\nxp\n  Status: Success"},
        {"one entry set, no passthrough",
         [] {
             auto entry = ferrox::New<LeaderboardEntry>(Text("power"), Text("o-1"), 7);
             entry->extraInfo = Text("x");
             return ferrox::ObjectRef(ferrox::New<SetLeaderboardEntryRequest>(entry).Get());
         },
         "SetLeaderboardEntryRequest: \n  entry: \n    leaderboardName: power\n    ownerId: o-1\n"
         "    value: 7\n    extraInfo: x\n  passthrough: "},
        {"a null entry list",
         [] { return ferrox::ObjectRef(ferrox::New<SetLeaderboardEntriesRequest>().Get()); },
         "SetLeaderboardEntriesRequest: \n  entries: \n  passthrough: "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormText(c.make().Get()), c.text) << c.what;
}

} // namespace
} // namespace Vorn::Vornon
