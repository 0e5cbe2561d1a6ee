// The service messages: type codes, fields in declared order, required fields, and the BSON
// of every message class both through the codec and against libbson.
#include "Vornon/Messages/Generated/PlayerMessages.h"
#include "Vornon/Messages/ServiceMessages.h"
#include "Vornon/Protocol/EdgeMessageTypes.h"
#include "Vornon/Serialization/Bson.h"
#include "ferrox/runtime/Box.h"
#include "Json/Support/TypeModel.h"
#include "Json/Support/Values.h"

#include <bson/bson.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>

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
        EdgeMessageType code(0);
        ASSERT_TRUE(EdgeMessageTypes::TryGetCodeByType(row.cls(), code));
        EXPECT_EQ(code.GetStringValue(), row.code);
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

TEST(ServiceMessageTextTest, PasswordsAreMaskedAndFieldsListed) {
    auto request = ferrox::New<UpdateEmailPasswordRequest>();
    request->email = ferrox::NewString("a@b.c");
    request->oldPassword = ferrox::NewString("old-hash");
    request->newPassword = ferrox::NewString("new-hash");
    request->passthrough = ferrox::NewString("p-1");
    const std::string text = request->ToString()->ToUtf8();
    EXPECT_EQ(text.find("old-hash"), std::string::npos) << text;
    EXPECT_EQ(text.find("new-hash"), std::string::npos) << text;
    EXPECT_TRUE(
        text.starts_with("UpdateEmailPasswordRequest: \n  email: a@b.c\n  oldPassword: ****"))
        << text;
    EXPECT_TRUE(text.ends_with("\n  passthrough: p-1")) << text;
    auto response = ferrox::New<GetInboxStatusResponse>();
    response->totalMailCount = 12;
    EXPECT_EQ(response->ToString()->ToUtf8(), "GetInboxStatusResponse: \n  totalMailCount: 12\n  "
                                              "unreadMailCount: 0\n  Status: Success");
}

TEST(ServiceMessageTextTest, ChatAndGroupPushesHaveNoPassthroughLine) {
    auto note = ferrox::New<ReceiveRoomMessageNotification>();
    note->room = ferrox::NewString("lobby");
    note->message = ferrox::NewString("hi");
    note->passthrough = ferrox::NewString("p-9");
    const std::string text = note->ToString()->ToUtf8();
    EXPECT_TRUE(text.starts_with("ReceiveRoomMessageNotification: \n  fromPlayerInfo: \n  room: "
                                 "lobby\n  message: hi\n  timestamp: "))
        << text;
    EXPECT_EQ(text.find("passthrough"), std::string::npos) << text;
    auto mail = ferrox::New<MailMessageNotification>();
    mail->passthrough = ferrox::NewString("p-10");
    EXPECT_TRUE(mail->ToString()->ToUtf8().ends_with("\n  passthrough: p-10"));
}

TEST(ServiceMessageTextTest, ListsAndRecordsFollowTheCommonLayout) {
    auto rooms = ferrox::New<GetJoinedRoomsResponse>();
    rooms->rooms = System::Collections::Generic::List<ferrox::StringRef>::New();
    rooms->rooms->Add(ferrox::NewString("lobby"));
    rooms->rooms->Add(ferrox::NewString("trade"));
    EXPECT_EQ(rooms->ToString()->ToUtf8(),
              "GetJoinedRoomsResponse: \n  rooms: lobby trade \n  Status: Success");
    auto currencies = ferrox::New<GetCurrenciesResponse>();
    currencies->currencies = System::Collections::Generic::List<ferrox::Ref<Currency>>::New();
    currencies->currencies->Add(ferrox::New<Currency>(3, std::int64_t{5}));
    currencies->SetFailure(ErrorType::UNKNOWN_ERROR, "no", ErrorAction::DISCARD);
    EXPECT_EQ(currencies->ToString()->ToUtf8(),
              "GetCurrenciesResponse: \n  playerInfo: \n  currencies: \n    type: 3\n    value: 5\n"
              "\n  Status: Failure\n    errorType: UNKNOWN_ERROR\n    description: no\n"
              "    action: DISCARD");
}

} // namespace
} // namespace Vorn::Vornon
