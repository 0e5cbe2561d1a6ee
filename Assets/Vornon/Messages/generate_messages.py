#!/usr/bin/env python3
"""Generates the service message classes of the backend protocol from messages.schema.

    generate_messages.py [--check]

Writes Generated/<Family>Messages.h/.cpp and Generated/ServiceMessageTable.cpp beside this
script, the typed request methods ../Api/Generated/VornonApi.h/.cpp and the facade's request
methods ../Api/Generated/VornonFacadeRequests.h/.cpp; --check compares
instead and exits 1 when a generated file is not current.

Schema lines (a '#' starts a comment):
    family NAME                      following declarations go to NAME's files
    enum NAME MEMBER...              members valued 0, 1, ... in order
    record NAME[:BASE] FIELD...      a plain record (no type code)
    msg CODE NAME FIELD...           a request (name ends in Request, base AbstractVornonMessage)
                                     or a response (name ends in Response, response base)
    manual NAME...                   requests whose typed method is written by hand (they hash
                                     passwords, fill client fields or warn)
    facade METHOD REQUEST PARAM...   a request method of the facade whose parameters are not the
                                     request's fields in declared order: PARAMs are field names,
                                     `field:type` for a plain value filling a nullable field,
                                     `field:type?` for an optional one (unset stays null);
                                     fields not named keep their defaults. `facade!` marks a
                                     shorter overload, whose errors reach its caller
    deprecated METHOD INSTEAD        the facade method logs that INSTEAD should be used
    ctor NAME [+versions] [+nopassthrough] PARAM...
                                     a constructor of the request NAME taking the fields PARAM
                                     in that order (`key:hash` stores the e-mail password hash
                                     of the argument, `key:TYPE` takes a plain value for a
                                     nullable field), with a second one that also takes the
                                     passthrough unless +nopassthrough; +versions sets
                                     protocolVersion 1 and clientSdkVersion "2.1.9"; a PARAM
                                     `passthrough` places the passthrough of the second one
                                     there instead of last; +emptytexts sets the text fields
                                     it does not take to the empty text (without PARAMs: the
                                     constructor without parameters does). A request or record
                                     with ctor lines has these instead of the one taking all its
                                     fields
    nopassthrough NAME...            requests or notifications whose text form has no
                                     passthrough line
    text NAME "FORM"                 the text form of a message or record that departs from the
                                     standard layout: a template of Vornon/Protocol/Messages.h
                                     (literal text with {key}, {key|SEP}, {key*SEP}, {key^SEP}, {key:type},
                                     {key:bytes}, {passthrough} and {status}); \n is a line feed
    notext NAME...                   records without a text form of their own (they write their
                                     full class name)
    declare NAME "DECLARATION"       a member of NAME written by hand (declared in the class as
                                     given, defined in a source of the library)
    runtime NAME METHOD...           declared members of NAME registered with the run time, so
                                     that it calls them (System.Object's Equals and the like)
Standard text forms: a message writes "NAME: ", then per field "\n  KEY: " and the value (a
record, or a list of records, starts on the next line: "\n  KEY: \n" and the record's text, each
listed record followed by a line feed; other lists write each element followed by a blank),
then "\n  passthrough: " and the passthrough (requests and notifications derived from the
request base) or "\n  " and the status text (responses). A record writes "    KEY: " and the
value per field (a record, or a list of records, on the lines after its label, as in messages),
the lines joined by line feeds, with no class-name line and no final line feed.
Every request not manual gets a facade method taking its fields in declared order, unless a
`facade` (not `facade!`) line gives its parameters; the facade methods are written to
../Api/Generated/VornonFacadeRequests.h/.cpp.
    note CODE NAME FIELD...          a notification derived from AbstractVornonMessage
    rnote CODE NAME FIELD...         a notification derived from AbstractVornonResponseMessage
A FIELD is key:type, with a trailing '!' when a request cannot be sent without it. Types:
string int32 int64 double bool date binary any map (text to text), anymap (text to any), an enum or record name, [T] a list of T;
int64?, bool? and date? (may be absent or null) travel as any.
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "Generated")
API_OUT = os.path.join(os.path.dirname(HERE), "Api", "Generated")
PRIMITIVE = {
    "string": "ferrox::Ref<System::String>",
    "int32": "std::int32_t",
    "int64": "std::int64_t",
    "double": "double",
    "bool": "bool",
    "date": "System::DateTime",
    "binary": "ferrox::ArrayRef<std::uint8_t>",
    "any": "ferrox::ObjectRef",
    "int64?": "ferrox::ObjectRef",
    "bool?": "ferrox::ObjectRef",
    "date?": "ferrox::ObjectRef",
    "map": "ferrox::Ref<Vorn::Vornon::TextMap>",
    "anymap": "ferrox::Ref<Vorn::Vornon::ValueMap>",
}
MANUAL = set()
# Facade methods with their own parameters: (method, request, [(field, override type)], short).
FACADE = []
DEPRECATED = {}
# Requests and notifications whose text form has no passthrough line.
NO_PASSTHROUGH = []
# Constructors of their own: name -> [(params [(key, hash)], versions, passthrough)].
CTORS = {}
# Text forms that depart from the standard layout, by class; records without a text form.
TEXT = {}
NO_TEXT = set()
# Members declared as the schema gives them, defined by hand: name -> [declaration].
DECLARE = {}
# Hand-written members registered with the run time: name -> [method].
RUNTIME = {}
# Records that the protocol library declares.
KNOWN_RECORDS = {"PlayerInfo"}


def parse(path):
    families, enums, records = [], {}, set(KNOWN_RECORDS)
    global MANUAL
    family = None
    for number, raw in enumerate(open(path, encoding="utf-8"), 1):
        if raw.startswith("declare "):
            _, name, text = raw.strip().split(" ", 2)
            if len(text) < 2 or not (text.startswith('"') and text.endswith('"')):
                sys.exit(f"messages.schema:{number}: the declaration of {name} is not quoted")
            DECLARE.setdefault(name, []).append(text[1:-1].replace('\\"', '"'))
            continue
        if raw.startswith("text "):
            _, name, form = raw.strip().split(" ", 2)
            if len(form) < 2 or not (form.startswith('"') and form.endswith('"')):
                sys.exit(f"messages.schema:{number}: the text form of {name} is not quoted")
            TEXT[name] = form[1:-1]
            continue
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        words = line.split()
        kind = words[0]
        if kind == "notext":
            NO_TEXT.update(words[1:])
        elif kind == "family":
            family = {"name": words[1], "enums": [], "items": []}
            families.append(family)
        elif kind == "manual":
            MANUAL.update(words[1:])
        elif kind in ("facade", "facade!"):
            params = [tuple(w.partition(":")[::2]) for w in words[3:]]
            FACADE.append((words[1], words[2], params, kind == "facade!"))
        elif kind == "ctor":
            flags = [w for w in words[2:] if w.startswith("+")]
            params = [tuple(w.partition(":")[::2]) for w in words[2:] if not w.startswith("+")]
            CTORS.setdefault(words[1], []).append(
                ([(k, t) for k, t in params], "+versions" in flags,
                 "+nopassthrough" not in flags, "+emptytexts" in flags))
        elif kind == "runtime":
            RUNTIME.setdefault(words[1], []).extend(words[2:])
        elif kind == "deprecated":
            DEPRECATED[words[1]] = words[2]
        elif kind == "nopassthrough":
            NO_PASSTHROUGH.extend(words[1:])
        elif kind == "enum":
            family["enums"].append((words[1], words[2:]))
            enums[words[1]] = family["name"]
        elif kind == "record":
            name, _, base = words[1].partition(":")
            family["items"].append({"kind": "record", "name": name, "base": base or None,
                                    "fields": fields(words[2:], number)})
            records.add(name)
        elif kind in ("msg", "note", "rnote"):
            code, name = words[1], words[2]
            if kind == "note":
                base = "AbstractVornonMessage"
            elif kind == "rnote" or name.endswith("Response"):
                base = "AbstractVornonResponseMessage"
            elif name.endswith("Request"):
                base = "AbstractVornonMessage"
            else:
                sys.exit(f"messages.schema:{number}: {name} is neither request nor response")
            family["items"].append({"kind": "message", "name": name, "base": base, "code": code,
                                    "fields": fields(words[3:], number)})
        else:
            sys.exit(f"messages.schema:{number}: unknown declaration {kind}")
    return families, enums, records


def fields(words, number):
    out = []
    for word in words:
        key, sep, kind = word.partition(":")
        if not sep:
            sys.exit(f"messages.schema:{number}: field {word} has no type")
        required = kind.endswith("!")
        out.append((key, kind.rstrip("!"), required))
    return out


def cpp_type(kind, enums, records, element=False):
    if kind.startswith("[") and kind.endswith("]"):
        inner = cpp_type(kind[1:-1], enums, records, True)
        return f"ferrox::Ref<System::Collections::Generic::List<{inner}>>"
    if kind in PRIMITIVE:
        return PRIMITIVE[kind]
    if kind in enums:
        return f"Vorn::Vornon::{kind}"
    if kind in records:
        return f"ferrox::Ref<Vorn::Vornon::{kind}>"
    sys.exit(f"messages.schema: unknown type {kind}")


HEADER = "// Generated by generate_messages.py from messages.schema; do not edit.\n"


def constructors(item, enums, records):
    """A request: one constructor taking its fields in declared order (no passthrough) and one
    that also takes the passthrough, last. A record without a base: one taking all its fields.
    Responses and notifications are built empty and filled."""
    name, fields_ = item["name"], item["fields"]
    is_request = item["kind"] == "message" and name.endswith("Request")
    is_record = item["kind"] == "record" and not item["base"]
    if name in CTORS:
        return own_constructors(item, enums, records)
    if not (is_request or is_record):
        return []
    params = [f"{cpp_type(kind, enums, records)} {key}" for key, kind, _ in fields_]
    inits = ", ".join(f"{key}(std::move({key}))" for key, _, _ in fields_)
    out = []
    if fields_:
        out.append(f"    explicit {name}({', '.join(params)}) : {inits} {{}}\n")
    # The shorter constructors the facade's shorter overloads use: the fields they name (in
    # their order), the others left at their defaults.
    kinds = {key: kind for key, kind, _ in fields_}
    for _, request, short_params, short in FACADE:
        if request != name or not short or not short_params or len(short_params) == len(fields_):
            continue
        keys = [key for key, _ in short_params]
        decl = ", ".join(f"{cpp_type(kinds[key], enums, records)} {key}" for key in keys)
        # Members are initialised in their declared order, whatever the parameters' order.
        init = ", ".join(f"{key}(std::move({key}))" for key, _, _ in fields_ if key in keys)
        out.append(f"    explicit {name}({decl}) : {init} {{}}\n")
    if is_request:
        args = ", ".join(f"std::move({key})" for key, _, _ in fields_)
        passthrough = "ferrox::Ref<System::String> passthroughText"
        if fields_:
            out.append(f"    {name}({', '.join(params + [passthrough])}) : {name}({args}) {{\n"
                       f"        passthrough = std::move(passthroughText);\n    }}\n")
        else:
            out.append(f"    explicit {name}({passthrough}) {{\n"
                       f"        passthrough = std::move(passthroughText);\n    }}\n")
    return out


def is_record_type(kind, records):
    return kind in records


def standard_form(item, records):
    """The standard text form (a template, as C++ string literal text) of a message or record."""
    name, fields_ = item["name"], item["fields"]
    if item["kind"] == "record":
        parts = []
        for key, kind, _ in fields_:
            if is_record_type(kind, records):
                parts.append(f"    {key}: \\n{{{key}}}")
            elif kind.startswith("[") and is_record_type(kind[1:-1], records):
                parts.append(f"    {key}: \\n{{{key}|\\n}}")
            else:
                parts.append(f"    {key}: {{{key}}}")
        return "\\n".join(parts)
    text = f"{name}: "
    for key, kind, _ in fields_:
        if is_record_type(kind, records):
            text += f"\\n  {key}: \\n{{{key}}}"
        elif kind.startswith("[") and is_record_type(kind[1:-1], records):
            text += f"\\n  {key}: \\n{{{key}|\\n}}"
        else:
            text += f"\\n  {key}: {{{key}}}"
    if item["base"] == "AbstractVornonResponseMessage":
        text += "\\n  {status}"
    elif name not in NO_PASSTHROUGH:
        text += "\\n  passthrough: {passthrough}"
    return text


def own_default_constructor(name):
    """Whether the constructor without parameters is not the plain one: a `ctor` line gives it
    (one with +emptytexts), or a `declare` line declares it to be written by hand."""
    if any(declaration.startswith(f"{name}();") for declaration in DECLARE.get(name, [])):
        return True
    return any(not params and emptytexts for params, _, _, emptytexts in CTORS.get(name, []))


def own_constructors(item, enums, records):
    """The constructors a `ctor` line gives: the named fields (hashed where marked), the
    versions where asked, and the passthrough in a second constructor."""
    name = item["name"]
    kinds = {key: kind for key, kind, _ in item["fields"]}
    out = []
    for params, versions, passthrough, emptytexts in CTORS[name]:
        # Where the second constructor takes the passthrough: last unless placed.
        place = next((i for i, (key, _) in enumerate(params) if key == "passthrough"), None)
        params = [(key, hashed) for key, hashed in params if key != "passthrough"]
        if place is None:
            place = len(params)
        for key, mode in params:
            if key not in kinds:
                sys.exit(f"messages.schema: ctor {name}: no field {key}")
            if mode not in ("", "hash") and (mode not in PRIMITIVE or not kinds[key].endswith("?")):
                sys.exit(f"messages.schema: ctor {name}: {key}:{mode} is neither a hash nor a "
                         "plain value of a nullable field")
        decl = [f"{cpp_type(mode if mode not in ('', 'hash') else kinds[key], enums, records)} {key}"
                for key, mode in params]
        body = []
        for key, mode in params:
            if mode == "hash":
                value = f"HashEmailPassword({key})"
            elif mode:
                value = f"ferrox::Box({key})"  # a plain value, stored as present
            else:
                value = f"std::move({key})"
            body.append(f"        this->{key} = {value};\n")
        if emptytexts:
            named = {key for key, _ in params}
            body.extend(f"        this->{key} = ferrox::NewString(\"\");\n"
                        for key, kind, _ in item["fields"] if kind == "string" and key not in named)
        if versions:
            body.append("        protocolVersion = 1;\n"
                        "        clientSdkVersion = ferrox::NewString(kClientSdkVersion);\n")
        explicit = "explicit " if len(decl) == 1 else ""
        if decl or body:  # the one without parameters is always there
            out.append(f"    {explicit}{name}({', '.join(decl)}) {{\n{''.join(body)}    }}\n")
        if passthrough and not decl:
            out.append(f"    explicit {name}(ferrox::Ref<System::String> passthroughText) {{\n"
                       f"        passthrough = std::move(passthroughText);\n    }}\n")
        elif passthrough:
            args = ", ".join(f"std::move({key})" for key, _ in params)
            with_passthrough = decl[:place] + ["ferrox::Ref<System::String> passthroughText"] + decl[place:]
            out.append(f"    {name}({', '.join(with_passthrough)})"
                       f" : {name}({args}) {{\n"
                       f"        passthrough = std::move(passthroughText);\n    }}\n")
    return out


def render(families, enums, records):
    files = {}
    for index, family in enumerate(families):
        name = family["name"]
        h = [HEADER, f"// The {name.lower()} messages of the backend protocol.\n#pragma once\n\n"]
        if index:
            h.append(f'#include "Vornon/Messages/Generated/{families[index - 1]["name"]}Messages.h"\n')
        else:
            h.append('#include "Vornon/Protocol/Messages.h"\n'
                     '#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"\n'
                     '#include "ferrox/runtime/Box.h"\n'
                     '#include "ferrox/runtime/Array.h"\n')
        h.append("\nnamespace ferrox {\nclass Image;\n}\n\nnamespace Vorn::Vornon {\n\n")
        if not index:
            h.append("using TextMap = System::Collections::Generic::Dictionary<"
                     "ferrox::Ref<System::String>, ferrox::Ref<System::String>>;\n"
                     "using ValueMap = System::Collections::Generic::Dictionary<"
                     "ferrox::Ref<System::String>, ferrox::ObjectRef>;\n\n")
        for enum, members in family["enums"]:
            h.append(f"enum class {enum} : std::int32_t {{ {', '.join(members)} }};\n")
            h.append(f"FERROX_ENUM({enum});\n")
        if family["enums"]:
            h.append("\n")
        for item in family["items"]:
            base = item["base"] or "System::Object"
            final = " final" if item["kind"] == "message" else ""
            h.append(f"class {item['name']}{final} : public {base} {{\n")
            h.append(f"    FERROX_CLASS({item['name']}, {base})\npublic:\n")
            for key, kind, _ in item["fields"]:
                h.append(f"    {cpp_type(kind, enums, records)} {key}{{}};\n")
            if not own_default_constructor(item["name"]):
                h.append(f"    {item['name']}() = default;\n")
            h.extend(constructors(item, enums, records))
            h.extend(f"    {declaration}\n" for declaration in DECLARE.get(item["name"], []))
            if item["kind"] == "record" and item["name"] not in NO_TEXT:
                h.append("    ferrox::StringRef ToString() { return TextFormOf(this); }\n")
            h.append("};\n\n")
        h.append(f"// Registers the enumerations, records and messages above (namespace \"vorn.Vornon\").\n")
        h.append(f"void Register{name}MessageClasses(ferrox::Image& image);\n\n")
        h.append("} // namespace Vorn::Vornon\n")
        files[f"{name}Messages.h"] = "".join(h)

        c = [HEADER, f'#include "Vornon/Messages/Generated/{name}Messages.h"\n\n',
             '#include "ferrox/corlib/System/EnumInfo.h"\n',
             '#include "ferrox/runtime/ClassBuilder.h"\n#include "ferrox/runtime/MethodThunk.h"\n\nnamespace Vorn::Vornon {\n\n']
        for item in family["items"]:
            c.append(f"FERROX_DESCRIBE({item['name']}) {{\n")
            for key, kind, _ in item["fields"]:
                c.append(f"    FERROX_RECORD_FIELD({cpp_type(kind, enums, records)}, {key}, "
                         "ferrox::kFieldPublic)\n")
            if item["kind"] == "record" and item["name"] not in NO_TEXT:
                c.append("    FERROX_METHOD(builder, ToString);\n")
            for method in RUNTIME.get(item["name"], []):
                c.append(f"    FERROX_METHOD(builder, {method});\n")
            c.append("    (void)builder;\n}\n")
        c.append(f"\nvoid Register{name}MessageClasses(ferrox::Image& image) {{\n")
        for enum, members in family["enums"]:
            values = ", ".join(f'{{"{m}", {i}}}' for i, m in enumerate(members))
            c.append(f"    ferrox::corlib::SetEnumConstants(\n"
                     f"        &ferrox::RegisterEnum<{enum}>(image, \"vorn.Vornon\"), {{{values}}});\n")
        for item in family["items"]:
            c.append(f"    ferrox::RegisterClass<{item['name']}>(image, \"vorn.Vornon\");\n")
        c.append("}\n\n} // namespace Vorn::Vornon\n")
        files[f"{name}Messages.cpp"] = "".join(c)

    t = [HEADER, '#include "Vornon/Messages/ServiceMessages.h"\n#include "ferrox/runtime/Ref.h"\n']
    t.append(f'#include "Vornon/Messages/Generated/{families[-1]["name"]}Messages.h"\n\n')
    t.append("namespace Vorn::Vornon {\n\nvoid RegisterServiceMessageClasses(ferrox::Image& image) {\n")
    for family in families:
        t.append(f"    Register{family['name']}MessageClasses(image);\n")
    # The text forms: the standard layout, or the class's own.
    known = set()
    for family in families:
        for item in family["items"]:
            known.add(item["name"])
            if item["name"] in NO_TEXT:
                continue
            form = TEXT.get(item["name"]) or standard_form(item, records)
            t.append(f'    RegisterTextForm(ferrox::ClassOf<{item["name"]}>(), "{form}");\n')
    for name in list(TEXT) + list(NO_TEXT) + NO_PASSTHROUGH:
        if name not in known:
            sys.exit(f"messages.schema: text form for unknown class {name}")
    t.append("}\n\nstd::span<const ServiceMessageRow> ServiceMessageRows() {\n")
    t.append("    static const ServiceMessageRow rows[] = {\n")
    for family in families:
        for item in family["items"]:
            if item["kind"] != "message":
                continue
            required = " ".join(key for key, _, req in item["fields"] if req)
            t.append(f'        {{"{item["code"]}", "{item["name"]}", "{family["name"]}", '
                     f'&ferrox::ClassOf<{item["name"]}>, "{required}"}},\n')
    t.append("    };\n    return rows;\n}\n\n} // namespace Vorn::Vornon\n")
    files["ServiceMessageTable.cpp"] = "".join(t)
    return files


def param_type(kind, enums, records):
    text = cpp_type(kind, enums, records)
    return text


def render_api(families, enums, records):
    last = families[-1]["name"]
    h = [HEADER, "// The backend's requests, one method each: the arguments fill the request's fields in\n"
         "// declared order, then the callback and the time-out (the four sending rules of\n"
         "// SendRequest). Each returns the operation, or null after an error it has logged.\n"
         "#pragma once\n\n",
         f'#include "Vornon/Api/VornonRequests.h"\n#include "Vornon/Messages/Generated/{last}Messages.h"\n\n',
         "namespace Vorn::Vornon {\n\nstruct VornonRequests {\n    using OnResponse = VornonMessage::OnResponse;\n"]
    c = [HEADER, '#include "Vornon/Api/Generated/VornonApi.h"\n\nnamespace Vorn::Vornon {\n\n']
    for family in families:
        for item in family["items"]:
            name = item["name"]
            if item["kind"] != "message" or not name.endswith("Request") or name in MANUAL:
                continue
            method = name[: -len("Request")]
            params = [f"{param_type(kind, enums, records)} {key}" for key, kind, _ in item["fields"]]
            sig_h = ", ".join(params + ["OnResponse deleg = nullptr",
                                        "std::optional<float> timeoutInSeconds = {}"])
            sig_c = ", ".join(params + ["OnResponse deleg", "std::optional<float> timeoutInSeconds"])
            h.append(f"    static ferrox::Ref<VornonMessage> {method}({sig_h});\n")
            c.append(f"ferrox::Ref<VornonMessage> VornonRequests::{method}({sig_c}) {{\n")
            c.append(f"    auto request = ferrox::New<{name}>();\n")
            for key, _, _ in item["fields"]:
                c.append(f"    request->{key} = std::move({key});\n")
            c.append("    return SendRequest(std::move(request), std::move(deleg), timeoutInSeconds);\n}\n\n")
    h.append("};\n\n} // namespace Vorn::Vornon\n")
    c.append("} // namespace Vorn::Vornon\n")
    return {"VornonApi.h": "".join(h), "VornonApi.cpp": "".join(c)}


BOXED_OVERRIDE = {"bool": "bool", "int64": "std::int64_t", "date": "System::DateTime"}
OPTIONAL_OVERRIDE = {kind + "?": f"std::optional<{plain}>" for kind, plain in BOXED_OVERRIDE.items()}


def render_facade(families, enums, records):
    """The facade's request methods: a base of the facade implementation."""
    requests = {}
    for family in families:
        for item in family["items"]:
            if item["kind"] == "message" and item["name"].endswith("Request"):
                requests[item["name"]] = item
    custom_full = {request for _, request, _, short in FACADE if not short}
    methods = []  # (method, request item, params [(field, kind, boxed)], short)
    for family in families:
        for item in family["items"]:
            name = item["name"]
            if item["kind"] != "message" or not name.endswith("Request") or name in MANUAL:
                continue
            method = name[: -len("Request")]
            if name not in custom_full:
                methods.append((method, item, [(k, t, False) for k, t, _ in item["fields"]], False))
            for f_method, f_request, f_params, f_short in FACADE:
                if f_request != name:
                    continue
                kinds = {k: t for k, t, _ in item["fields"]}
                params = []
                for key, override in f_params:
                    if key not in kinds:
                        sys.exit(f"messages.schema: facade {f_method}: {name} has no field {key}")
                    if override:
                        params.append((key, override, True))
                    else:
                        params.append((key, kinds[key], False))
                methods.append((f_method, item, params, f_short))
    h = [HEADER, "// The request methods of the backend facade, one per request and overload: each builds\n"
         "// its request from the arguments (fields not taken keep their defaults), sends it by the\n"
         "// four sending rules (callback and time-out, time-out only, callback only, neither) and\n"
         "// returns the operation. Errors are reported through the client's exception log and give\n"
         "// null, except in the shorter overloads (marked below), where they reach the caller.\n"
         "#pragma once\n\n",
         f'#include "Vornon/Api/VornonRequests.h"\n'
         f'#include "Vornon/Messages/Generated/{families[-1]["name"]}Messages.h"\n\n',
         "namespace Vorn::Vornon {\n\n// Virtual, so a replacement facade (a test double given by the factory) may answer them.\n"
         "class VornonFacadeRequests {\npublic:\n"
         "    using OnResponse = VornonMessage::OnResponse;\n"
         "    virtual ~VornonFacadeRequests() = default;\n"]
    c = [HEADER, '#include "Vornon/Api/Generated/VornonFacadeRequests.h"\n\n',
         '#include "Vornon/Client/VornonClient.h"\n#include "ferrox/runtime/Box.h"\n\n',
         "namespace Vorn::Vornon {\n\n"]
    for method, item, params, short in methods:
        decl = []
        for key, kind, boxed in params:
            if boxed:
                plain = BOXED_OVERRIDE.get(kind) or OPTIONAL_OVERRIDE.get(kind)
                if not plain:
                    sys.exit(f"messages.schema: facade {method}: no plain type {kind}")
                decl.append(f"{plain} {key}")
            else:
                decl.append(f"{param_type(kind, enums, records)} {key}")
        sig_h = ", ".join(decl + ["OnResponse deleg = nullptr",
                                  "std::optional<float> timeoutInSeconds = {}"])
        sig_c = ", ".join(decl + ["OnResponse deleg", "std::optional<float> timeoutInSeconds"])
        if short:
            h.append("    // Shorter overload: errors reach the caller.\n")
        h.append(f"    virtual ferrox::Ref<VornonMessage> {method}({sig_h});\n")
        c.append(f"ferrox::Ref<VornonMessage> VornonFacadeRequests::{method}({sig_c}) {{\n")
        if method in DEPRECATED:
            c.append(f'    VornonClient::Instance()->LogMessage("[VornonImpl] DEPRECATED - '
                     f'{DEPRECATED[method]}() should be used instead", LogLevel::LOG_LEVEL_WARN);\n')
        c.append(f"    auto request = ferrox::New<{item['name']}>();\n")
        for key, kind, boxed in params:
            if boxed and kind in OPTIONAL_OVERRIDE:
                c.append(f"    if ({key})\n        request->{key} = ferrox::Box(*{key});\n")
            elif boxed:
                c.append(f"    request->{key} = ferrox::Box({key});\n")
            else:
                c.append(f"    request->{key} = std::move({key});\n")
        send = "SendRequestUnreported" if short else "SendRequest"
        c.append(f"    return {send}(std::move(request), std::move(deleg), timeoutInSeconds);\n}}\n\n")
    h.append("};\n\n} // namespace Vorn::Vornon\n")
    c.append("} // namespace Vorn::Vornon\n")
    return {"VornonFacadeRequests.h": "".join(h), "VornonFacadeRequests.cpp": "".join(c)}


def formatted(path, text):
    """The text as clang-format (the project's style) writes it, so the check-in stays formatted."""
    tool = os.environ.get("CLANG_FORMAT", "clang-format")
    return subprocess.run([tool, "--assume-filename=" + path], input=text,
                          capture_output=True, text=True, check=True).stdout


def main():
    families, enums, records = parse(os.path.join(HERE, "messages.schema"))
    files = {os.path.join(OUT, name): text
             for name, text in render(families, enums, records).items()}
    files.update({os.path.join(API_OUT, name): text
                  for name, text in render_api(families, enums, records).items()})
    files.update({os.path.join(API_OUT, name): text
                  for name, text in render_facade(families, enums, records).items()})
    files = {path: formatted(path, text) for path, text in files.items()}
    check = "--check" in sys.argv[1:]
    stale = []
    os.makedirs(OUT, exist_ok=True)
    os.makedirs(API_OUT, exist_ok=True)
    for path, text in sorted(files.items()):
        name = os.path.relpath(path, os.path.dirname(HERE))
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == text:
            continue
        if check:
            stale.append(name)
        else:
            open(path, "w", encoding="utf-8").write(text)
    for folder in (OUT, API_OUT):
        for name in os.listdir(folder):
            path = os.path.join(folder, name)
            if path not in files:
                if check:
                    stale.append(name)
                else:
                    os.remove(path)
    if stale:
        print("generate_messages: not current: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
