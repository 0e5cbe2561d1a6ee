/*
 * Turns the token stream of a shader text into the parse tree by recursive descent with one token
 * of lookahead. Parse checks the global context, runs a parser over it and turns a thrown stop
 * into a result code. Render state lives on a stack in that context: categories, sub-shaders and
 * passes push a copy of the enclosing state, change it and pop it, so settings flow inward but not
 * back out. Programs are gathered in the parser itself and moved into the pass that ends next.
 * Syntax errors stop the parse, while semantic ones are only recorded in the context's error list.
 */
#include "Shaders/Glazework/Parser.h"

#include "Core/Log/FormatString.h"
#include "Shaders/Glazework/Lexer.h"

#include <cmath>
#include <cstring>
#include <map>

namespace Glazework {

namespace {

// Shared by the parser and the static GlazeworkParser functions, so the state stack and the error
// list are the same ones on both paths. One parse at a time can use it.
ParseContext g_Context;
std::string g_CurrentShaderName;

// A float truncated toward zero into an int; out-of-range and NaN values are clamped.
int TruncateToInt(float value) {
    if (std::isnan(value))
        return 0;
    // As a float this constant rounds to 2147483648, so the test catches everything an int can't
    // hold. The cast below would be undefined for such values; in range it drops the fraction, 2.9
    // to 2 and -2.9 to -2.
    if (value >= 2147483647.0f)
        return 2147483647;
    if (value <= -2147483648.0f)
        return -2147483647 - 1;
    return int(value);
}

std::string UpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

int PropertyID(const std::string& text) {
    FastPropertyName name;
    name.Init(text.c_str());
    return name.index;
}

// Thrown inside the parser only, caught in Parse: the first syntax error stops the parse.
struct ParseStop {
    // Becomes the return value of Parse: 1 for a syntax error, 2 for nesting that is too deep.
    int result;
};

// m_Token is always the next token not yet consumed, and m_Value its payload. Parsing methods
// start with their first token, or the one after their keyword, in m_Token and leave the first
// token after their construct there.
class Parser {
public:
    explicit Parser(ParseContext& context) : m_Ctx(context), m_Lexer(*context.lexer) {}

    void Run() {
        // Loads the first lookahead token; every later test relies on one being present.
        Advance();
        ParseShader();
    }

private:
    // --- tokens ---
    void Advance() {
        m_Token = m_Lexer.NextToken();
        m_Value = m_Lexer.Value();
    }
    [[noreturn]] void Fail() {
        // The line comes from the lexer, which has already read the lookahead token, so the error
        // is placed where that token ended.
        GlazeworkParser::ReportError("syntax error");
        throw ParseStop{1};
    }
    void Expect(int token) {
        if (m_Token != token)
            Fail();
        Advance();
    }
    bool Accept(int token) {
        if (m_Token != token)
            return false;
        Advance();
        return true;
    }
    std::string ExpectText(int token) {
        if (m_Token != token)
            Fail();
        // The text has to be taken before Advance, which overwrites m_Value with the payload of
        // the next token.
        std::string text = std::move(m_Value.text);
        Advance();
        return text;
    }
    float ExpectNumber() {
        if (m_Token != kTokNumber)
            Fail();
        const float value = m_Value.number;
        Advance();
        return value;
    }
    int ExpectInteger(int token) {
        if (m_Token != token)
            Fail();
        const int value = m_Value.integer;
        Advance();
        return value;
    }
    // The reference stays good across a push, because the stack holds pointers, but not across the
    // pop of that record.
    ParserState& Top() { return *m_Ctx.states.back(); }

    void Enter() {
        // Only nested categories make this parser recurse, so counting them bounds the call stack.
        // A throw skips Leave, which does no harm because the parser object ends with the parse.
        if (++m_Depth > kMaxParseNesting) {
            GlazeworkParser::ReportError("memory exhausted");
            throw ParseStop{2};
        }
    }
    void Leave() { --m_Depth; }

    // --- shader level ---
    void ParseShader() {
        Expect(kTokShader);
        m_Ctx.shader->name = ExpectText(kTokString);
        // Set before the body is read, so the name is already current while the rest is parsed and
        // stays set if that fails.
        SetCurrentShaderName(m_Ctx.shader->name);
        Expect('{');
        // The properties block is optional, but it can only stand here, ahead of all sub-shaders
        // and categories.
        if (Accept(kTokProperties)) {
            Expect('{');
            while (m_Token != '}')
                ParseProperty();
            Advance();
        }
        ParseShaderBody();
        Expect('}');
        Expect(kTokEnd);
    }

    void ParseShaderBody() {
        for (;;) {
            switch (m_Token) {
            case kTokCategory:
                Advance();
                Expect('{');
                Enter();
                GlazeworkParser::PushState();
                // State commands must come first in a category: they change the pushed copy, which
                // each sub-shader or category nested in the body then inherits. After the body
                // only the closing brace is accepted.
                ParseStateCommands();
                ParseShaderBody();
                Expect('}');
                GlazeworkParser::PopState();
                Leave();
                break;
            case kTokSubShader:
                ParseSubShader();
                break;
            case kTokFallback:
                Advance();
                if (Accept(kTokOff)) {
                    m_Ctx.shader->fallbackOff = true;
                } else {
                    m_Ctx.shader->fallback = ExpectText(kTokString);
                    // A number after the fallback name is checked for syntax and then dropped.
                    if (Accept(','))
                        ExpectNumber();
                }
                break;
            case kTokDependency: {
                Advance();
                std::string name = ExpectText(kTokString);
                Expect('=');
                std::string shader = ExpectText(kTokString);
                m_Ctx.shader->dependencies.emplace_back(std::move(name), std::move(shader));
                break;
            }
            case kTokCustomEditor:
                Advance();
                m_Ctx.shader->customEditor = ExpectText(kTokString);
                break;
            default:
                // Any other token ends the body without being consumed; the caller then demands
                // its closing brace, which turns a stray token into a syntax error.
                return;
            }
        }
    }

    // --- properties ---
    void ParseDefaultVector(float out[4]) {
        Expect('(');
        for (int i = 0; i < 3; ++i) {
            out[i] = ExpectNumber();
            if (i < 2)
                Expect(',');
        }
        // The fourth component is optional and defaults to 1, so (0.2, 0.4, 0.6) gives {0.2, 0.4,
        // 0.6, 1}.
        out[3] = 1.0f;
        if (Accept(','))
            out[3] = ExpectNumber();
        Expect(')');
    }

    void ParseProperty() {
        std::vector<std::string> attributes;
        // Attributes arrive as the same token kind as property references, and any number of them
        // may precede the name.
        while (m_Token == kTokPropRef)
            attributes.push_back(ExpectText(kTokPropRef));
        const std::string name = ExpectText(kTokIdent);
        Expect('(');
        const std::string description = ExpectText(kTokString);
        Expect(',');
        ParserShader& shader = *m_Ctx.shader;
        float vec[4] = {0, 0, 0, 0};
        switch (m_Token) {
        case kTokColor:
        case kTokVector: {
            // The kind must be read from m_Token before Advance replaces it.
            const int kind = m_Token == kTokColor ? kParserPropColor : kParserPropVector;
            Advance();
            Expect(')');
            Expect('=');
            ParseDefaultVector(vec);
            shader.AddVectorProperty(name, description, attributes, kind, vec);
            break;
        }
        case kTokFloat:
            Advance();
            Expect(')');
            Expect('=');
            // A float property whose default is written in parentheses is stored as a vector
            // property instead.
            if (m_Token == '(') {
                ParseDefaultVector(vec);
                shader.AddVectorProperty(name, description, attributes, kParserPropVector, vec);
            } else {
                shader.AddFloatProperty(name, description, attributes, ExpectNumber());
            }
            break;
        case kTokRange: {
            Advance();
            Expect('(');
            const float min = ExpectNumber();
            Expect(',');
            const float max = ExpectNumber();
            Expect(')');
            Expect(')');
            Expect('=');
            // The default follows the limits in the text, so both limits have been read by the
            // time this argument is evaluated.
            shader.AddRangeProperty(name, description, attributes, ExpectNumber(), min, max);
            break;
        }
        case kTokTextureDimension: {
            ParserTexEnv env;
            env.dimension = ExpectInteger(kTokTextureDimension);
            Expect(')');
            Expect('=');
            env.defaultTexture = ExpectText(kTokString);
            if (Accept('{')) {
                while (m_Token != '}') {
                    // Dimension words and lightmap modes inside the braces are accepted but have
                    // no effect; the dimension comes from the property's type above.
                    if (m_Token == kTokTextureDimension) {
                        Advance();
                    } else if (Accept(kTokTexGen)) {
                        env.texGenMode = ExpectInteger(kTokTexGenMode);
                    } else if (Accept(kTokMatrix)) {
                        env.matrixName = ExpectText(kTokPropRef);
                    } else if (!Accept(kTokLightmapMode)) {
                        Fail();
                    }
                }
                Advance();
            }
            shader.AddTextureProperty(name, description, attributes, env);
            break;
        }
        default:
            Fail();
        }
    }

    // --- values ---
    ParserValue ParseValue() {
        // A constant keeps id -1 and a reference carries 0 with its property ID, so the id alone
        // tells them apart. The text 2.5 becomes {2.5, -1}.
        if (m_Token == kTokNumber)
            return ParserValue{ExpectNumber(), -1};
        if (m_Token == kTokPropRef)
            return ParserValue{0.0f, PropertyID(ExpectText(kTokPropRef))};
        Fail();
    }
    // A property reference or an enumeration token of kind `token`.
    ParserValue ParseEnumValue(int token) {
        // Lets a property stand wherever an enumeration word can; otherwise the token's integer
        // code is stored as a float.
        if (m_Token == kTokPropRef)
            return ParserValue{0.0f, PropertyID(ExpectText(kTokPropRef))};
        return ParserValue{float(ExpectInteger(token)), -1};
    }
    ParserValue ParseSwitch() {
        if (Accept(kTokOn))
            return ParserValue{1.0f, -1};
        if (Accept(kTokOff))
            return ParserValue{0.0f, -1};
        if (m_Token == kTokPropRef)
            return ParserValue{0.0f, PropertyID(ExpectText(kTokPropRef))};
        Fail();
    }
    ParserColorValue ParseColor() {
        ParserColorValue color;
        // A single reference can replace the whole colour: its ID goes to the colour itself and
        // the components are zeroed. In the parenthesised form each component may be a reference
        // of its own, as in (1, [name], 0), and the colour's id stays -1.
        if (m_Token == kTokPropRef) {
            for (ParserValue& c : color.c)
                c = ParserValue{0.0f, -1};
            color.id = PropertyID(ExpectText(kTokPropRef));
            return color;
        }
        Expect('(');
        for (int i = 0; i < 3; ++i) {
            color.c[i] = ParseValue();
            if (i < 2)
                Expect(',');
        }
        color.c[3] = ParserValue{1.0f, -1};
        if (Accept(','))
            color.c[3] = ParseValue();
        Expect(')');
        return color;
    }

    // --- tags and channels ---
    TagMap ParseTagBlock() {
        Expect('{');
        TagMap block;
        while (m_Token != '}') {
            // The form of the key decides the form of the value: both quoted or both bare. A pair
            // that mixes them is a syntax error.
            const int kind = m_Token == kTokString ? kTokString : kTokIdent;
            const std::string key = ExpectText(kind);
            Expect('=');
            const std::string value = ExpectText(kind);
            // Within one block a repeated key takes its last value, unlike the merge into the
            // state, where the first one stays.
            block[GetShaderTagID(key.c_str())] = GetShaderTagID(value.c_str());
        }
        Advance();
        return block;
    }
    static void AddTagsKeepingExisting(TagMap& into, const TagMap& block) {
        // emplace leaves present keys alone. Since a pushed state begins with the tags of the
        // enclosing one, an outer tag wins over an inner tag with the same key.
        for (const auto& [key, value] : block)
            into.emplace(key, value);
    }

    // --- sub-shaders and passes ---
    void ParseSubShader() {
        Expect(kTokSubShader);
        Expect('{');
        GlazeworkParser::PushState();
        auto subShader = std::make_unique<ParserSubShader>();
        // At least one pass is required. State commands before a pass change the sub-shader's
        // state, so they reach that pass and all later ones; after the last pass they are a syntax
        // error, because a pass must follow them.
        do {
            ParseStateCommands();
            ParsePass(*subShader);
        } while (m_Token != '}');
        Advance();
        // Read after the last pass, so tags and LOD set between passes count too, as do those
        // inherited from a category. Both must be copied before the pop destroys the record.
        subShader->tags = Top().tags;
        subShader->lod = Top().lod;
        GlazeworkParser::PopState();
        m_Ctx.shader->subShaders.push_back(std::move(subShader));
    }

    void ParsePass(ParserSubShader& subShader) {
        if (Accept(kTokUsePass)) {
            auto use = std::make_unique<ParserUsePass>();
            use->name = ExpectText(kTokString);
            subShader.passes.push_back(std::move(use));
            return;
        }
        if (Accept(kTokGrabPass)) {
            Expect('{');
            auto grab = std::make_unique<ParserGrabPass>();
            // The items may come in any order. A grab pass pushes no state, so its tags are just
            // the ones written here.
            while (m_Token != '}') {
                if (Accept(kTokTags))
                    AddTagsKeepingExisting(grab->tags, ParseTagBlock());
                else if (Accept(kTokName))
                    grab->name = UpperAscii(ExpectText(kTokString));
                else
                    grab->textureName = ExpectText(kTokString);
            }
            Advance();
            subShader.passes.push_back(std::move(grab));
            return;
        }
        Expect(kTokPass);
        Expect('{');
        GlazeworkParser::PushState();
        // Programs given at category or sub-shader level, or left from there, would otherwise end
        // up in this pass.
        for (auto& slot : m_Programs)
            slot.reset();
        ParseStateCommands();
        std::vector<ParserTextureStage> stages;
        // Texture stages must follow all state commands; once the first one is read, only more
        // stages or the closing brace are accepted.
        while (m_Token == kTokSetTexture)
            stages.push_back(ParseTextureStage());
        Expect('}');
        // The pass copies the top state, so it has to be built before PopState.
        auto pass = std::make_unique<ParserPass>(Top());
        pass->textureStages = std::move(stages);
        for (int i = 0; i < 6; ++i)
            pass->programs[i] = std::move(m_Programs[i]);
        GlazeworkParser::PopState();
        subShader.passes.push_back(std::move(pass));
    }

    // --- state commands ---
    void ParseStateCommands() {
        while (ParseStateCommand()) {
        }
    }

    bool ParseStateCommand() {
        // Returns false with nothing consumed when the token starts no state command, which is how
        // the loop above knows where to stop.
        switch (m_Token) {
        case kTokLOD:
            Advance();
            Top().lod = TruncateToInt(ExpectNumber());
            return true;
        case kTokName:
            Advance();
            Top().name = UpperAscii(ExpectText(kTokString));
            return true;
        case kTokTags:
            Advance();
            AddTagsKeepingExisting(Top().tags, ParseTagBlock());
            return true;
        case kTokBindChannels: {
            Advance();
            Expect('{');
            // The bindings are collected apart and merged at the end, so slots not named in this
            // block keep their inherited source. A pair that is not allowed only records an error
            // and parsing goes on.
            ParserChannels block;
            do {
                Expect(kTokBind);
                const std::string source = ExpectText(kTokString);
                Expect(',');
                const int target = ExpectInteger(kTokChannel);
                AddChannelBinding(block, ParserVertexSourceFromName(source.c_str()), target, true,
                                  *m_Ctx.errors);
            } while (m_Token != '}');
            Advance();
            MergeChannels(Top().channels, block);
            return true;
        }
        case kTokMaterial:
            Advance();
            ParseMaterialBlock();
            return true;
        case kTokFog:
            Advance();
            ParseFogBlock();
            return true;
        case kTokStencil:
            Advance();
            ParseStencilBlock();
            return true;
        case kTokColor:
            Advance();
            Top().color = ParseColor();
            return true;
        case kTokLighting:
        case kTokSeparateSpecular: {
            // Both keywords share this branch, so the one that was met must be remembered before
            // Advance.
            const bool lighting = m_Token == kTokLighting;
            Advance();
            bool on = false;
            if (Accept(kTokOn))
                on = true;
            else
                Expect(kTokOff);
            (lighting ? Top().lighting : Top().separateSpecular) = on;
            return true;
        }
        case kTokAlphaToMask:
            Advance();
            Top().alphaToMask = ParseSwitch();
            return true;
        case kTokZWrite:
            Advance();
            Top().zWrite = ParseSwitch();
            return true;
        case kTokZTest:
            Advance();
            // On stores 4, the value zTest has by default, and Off stores 0.
            if (Accept(kTokOn))
                Top().zTest = ParserValue{4.0f, -1};
            else if (Accept(kTokOff))
                Top().zTest = ParserValue{0.0f, -1};
            else
                Top().zTest = ParseEnumValue(kTokCompareFunc);
            return true;
        case kTokColorMaterial:
            Advance();
            Top().colorMaterial = ExpectInteger(kTokColorMaterialMode);
            return true;
        case kTokColorMaskKeyword:
            Advance();
            if (Accept(kTokOff))
                Top().colorMask = ParserValue{0.0f, -1};
            else
                Top().colorMask = ParseEnumValue(kTokColorMask);
            return true;
        case kTokAlphaTest:
            Advance();
            // Off takes no reference value and leaves the inherited one in place; any other form
            // must be followed by one.
            if (Accept(kTokOff)) {
                Top().alphaTestFunc = ParserValue{0.0f, -1};
            } else {
                Top().alphaTestFunc =
                    Accept(kTokOn) ? ParserValue{4.0f, -1} : ParseEnumValue(kTokCompareFunc);
                Top().alphaTestRef = ParseValue();
            }
            return true;
        case kTokCull:
            Advance();
            if (Accept(kTokOff))
                Top().cullMode = ParserValue{0.0f, -1};
            else
                Top().cullMode = ParseEnumValue(kTokCullMode);
            return true;
        case kTokBlend:
            Advance();
            if (Accept(kTokOff)) {
                // Off restores the default factors, 1 and 0, for colour and alpha alike, which
                // also undoes an inherited blend.
                Top().srcBlend = Top().srcBlendAlpha = ParserValue{1.0f, -1};
                Top().dstBlend = Top().dstBlendAlpha = ParserValue{0.0f, -1};
            } else {
                const ParserValue src = ParseEnumValue(kTokBlendFactor);
                const ParserValue dst = ParseEnumValue(kTokBlendFactor);
                // Without a second pair the alpha factors follow the colour ones. Codes 5 and 10
                // alone give 5, 10 for both; with 1 and 0 after a comma, alpha gets 1, 0.
                ParserValue srcAlpha = src, dstAlpha = dst;
                if (Accept(',')) {
                    srcAlpha = ParseEnumValue(kTokBlendFactor);
                    dstAlpha = ParseEnumValue(kTokBlendFactor);
                }
                Top().srcBlend = src;
                Top().dstBlend = dst;
                Top().srcBlendAlpha = srcAlpha;
                Top().dstBlendAlpha = dstAlpha;
            }
            return true;
        case kTokBlendOp: {
            Advance();
            const ParserValue op = ParseEnumValue(kTokBlendOperation);
            // One operation serves both colour and alpha unless a second one follows the comma.
            ParserValue opAlpha = op;
            if (Accept(','))
                opAlpha = ParseEnumValue(kTokBlendOperation);
            Top().blendOp = op;
            Top().blendOpAlpha = opAlpha;
            return true;
        }
        case kTokOffset: {
            Advance();
            const ParserValue factor = ParseValue();
            Expect(',');
            Top().offsetFactor = factor;
            Top().offsetUnits = ParseValue();
            return true;
        }
        case kTokGpuProgramID:
            Advance();
            Top().gpuProgramID = TruncateToInt(ExpectNumber());
            return true;
        case kTokProgram:
            Advance();
            ParseProgram();
            return true;
        default:
            return false;
        }
    }

    void ParseMaterialBlock() {
        Expect('{');
        // The block works on its own copy, which starts with the inherited values, so entries that
        // are not written keep them.
        GlazeworkParser::PushState();
        while (m_Token != '}') {
            ParserState& s = Top();
            switch (m_Token) {
            case kTokAmbient:
                Advance();
                s.ambient = ParseColor();
                break;
            case kTokDiffuse:
                Advance();
                s.diffuse = ParseColor();
                break;
            case kTokSpecular:
                Advance();
                s.specular = ParseColor();
                break;
            case kTokEmission:
                Advance();
                s.emission = ParseColor();
                break;
            case kTokShininess:
                Advance();
                s.shininess = ParseValue();
                break;
            default:
                Fail();
            }
        }
        Advance();
        // Copied out because PopState destroys the record; only the five material fields are then
        // carried to the enclosing state.
        const ParserState inner = Top();
        GlazeworkParser::PopState();
        ParserState& below = Top();
        below.ambient = inner.ambient;
        below.diffuse = inner.diffuse;
        below.specular = inner.specular;
        below.emission = inner.emission;
        below.shininess = inner.shininess;
    }

    void ParseFogBlock() {
        Expect('{');
        GlazeworkParser::PushState();
        while (m_Token != '}') {
            ParserState& s = Top();
            switch (m_Token) {
            case kTokColor:
                Advance();
                s.fogColor = ParseColor();
                break;
            case kTokMode:
                Advance();
                s.fogMode = ExpectInteger(kTokFogMode);
                break;
            case kTokDensity:
                Advance();
                s.fogDensity = ParseValue();
                break;
            case kTokRange: {
                Advance();
                // Range sets the start and the end together, replacing the references to the
                // built-in fog properties that the initial state holds.
                const ParserValue start = ParseValue();
                Expect(',');
                s.fogStart = start;
                s.fogEnd = ParseValue();
                break;
            }
            default:
                Fail();
            }
        }
        Advance();
        // As with materials, the inner record is saved before the pop and just the fog fields are
        // handed down.
        const ParserState inner = Top();
        GlazeworkParser::PopState();
        ParserState& below = Top();
        below.fogColor = inner.fogColor;
        below.fogMode = inner.fogMode;
        below.fogDensity = inner.fogDensity;
        below.fogStart = inner.fogStart;
        below.fogEnd = inner.fogEnd;
    }

    void ParseStencilBlock() {
        Expect('{');
        GlazeworkParser::PushState();
        while (m_Token != '}') {
            ParserState& s = Top();
            // Saved because Advance, shared by all entries here, overwrites m_Token before the
            // switch.
            const int token = m_Token;
            Advance();
            switch (token) {
            case kTokRef:
                s.stencilRef = ParseValue();
                break;
            case kTokReadMask:
                s.stencilReadMask = ParseValue();
                break;
            case kTokWriteMask:
                s.stencilWriteMask = ParseValue();
                break;
            case kTokComp:
                // The unsuffixed entries set only the general fields; the front and back fields
                // change through their own keywords.
                s.stencilComp = ParseEnumValue(kTokCompareFunc);
                break;
            case kTokStencilPass:
                s.stencilPass = ParseEnumValue(kTokStencilOp);
                break;
            case kTokFail:
                s.stencilFail = ParseEnumValue(kTokStencilOp);
                break;
            case kTokZFail:
                s.stencilZFail = ParseEnumValue(kTokStencilOp);
                break;
            case kTokCompFront:
                s.stencilCompFront = ParseEnumValue(kTokCompareFunc);
                break;
            case kTokPassFront:
                s.stencilPassFront = ParseEnumValue(kTokStencilOp);
                break;
            case kTokFailFront:
                s.stencilFailFront = ParseEnumValue(kTokStencilOp);
                break;
            case kTokZFailFront:
                s.stencilZFailFront = ParseEnumValue(kTokStencilOp);
                break;
            case kTokCompBack:
                s.stencilCompBack = ParseEnumValue(kTokCompareFunc);
                break;
            case kTokPassBack:
                s.stencilPassBack = ParseEnumValue(kTokStencilOp);
                break;
            case kTokFailBack:
                s.stencilFailBack = ParseEnumValue(kTokStencilOp);
                break;
            case kTokZFailBack:
                s.stencilZFailBack = ParseEnumValue(kTokStencilOp);
                break;
            default:
                Fail();
            }
        }
        Advance();
        const ParserState inner = Top();
        GlazeworkParser::PopState();
        ParserState& b = Top();
        // Each stencil field has to be listed here: one set in the block but not copied would be
        // lost with the popped record. A new stencil entry therefore needs a line here too.
        b.stencilRef = inner.stencilRef;
        b.stencilReadMask = inner.stencilReadMask;
        b.stencilWriteMask = inner.stencilWriteMask;
        b.stencilPass = inner.stencilPass;
        b.stencilFail = inner.stencilFail;
        b.stencilZFail = inner.stencilZFail;
        b.stencilComp = inner.stencilComp;
        b.stencilPassFront = inner.stencilPassFront;
        b.stencilFailFront = inner.stencilFailFront;
        b.stencilZFailFront = inner.stencilZFailFront;
        b.stencilCompFront = inner.stencilCompFront;
        b.stencilPassBack = inner.stencilPassBack;
        b.stencilFailBack = inner.stencilFailBack;
        b.stencilZFailBack = inner.stencilZFailBack;
        b.stencilCompBack = inner.stencilCompBack;
    }

    // --- texture stages ---
    int ParseCombineSource() {
        if (Accept(kTokOne)) {
            Expect('-');
            // Bit 3 marks the "one minus" form, so source code 3 becomes 3 | 8 = 11.
            return ExpectInteger(kTokCombineSource) | 8;
        }
        return ExpectInteger(kTokCombineSource);
    }

    // Packs one combine expression into a word for MakeCombiner. Two-operand forms use small
    // operation codes: 0 for a lone source, 1 for a product, 2 for a sum. Three-operand forms set
    // high bits and put the middle source in the low bits of the operation byte.
    uint32_t ParseCombine() {
        const uint32_t first = uint32_t(ParseCombineSource());
        uint32_t operation = 0, second = 0;
        if (Accept('*')) {
            const uint32_t middle = uint32_t(ParseCombineSource());
            if (Accept('+')) {
                // With first 1, middle 5 and last 0, "first * middle + last" gives operation 0xA0
                // | 5 = 0xA5, and the whole word is 0x0101A500 at scale 1.
                operation = (Accept('-') ? 0xC0u : 0xA0u) | middle;
                second = uint32_t(ParseCombineSource());
            } else if (Accept('-')) {
                operation = 0xE0u | middle;
                second = uint32_t(ParseCombineSource());
            } else {
                operation = 1;
                // A plain product has no middle operand, so the source already read becomes the
                // second one.
                second = middle;
            }
        } else {
            bool binary = true;
            if (Accept('+'))
                operation = Accept('-') ? 3 : 2;
            else if (Accept('-'))
                operation = 4;
            else if (Accept(kTokDot3))
                operation = 6;
            else if (Accept(kTokDot3RGBA))
                operation = 7;
            else if (Accept(kTokLerp)) {
                Expect('(');
                // The source in parentheses is the middle operand; it is read directly, so the
                // "one minus" form is not accepted there.
                operation = 0x80u | uint32_t(ExpectInteger(kTokCombineSource));
                Expect(')');
            } else
                binary = false;
            // Every two-operand form and lerp still need their last source; a lone source leaves
            // second at 0.
            if (binary)
                second = uint32_t(ParseCombineSource());
        }
        uint32_t scale = 1;
        if (Accept(kTokDouble))
            scale = 2;
        else if (Accept(kTokQuad))
            scale = 4;
        return MakeCombiner(scale, first, operation, second);
    }

    ParserTextureStage ParseTextureStage() {
        Expect(kTokSetTexture);
        ParserTextureStage stage;
        stage.texture = PropertyID(ExpectText(kTokPropRef));
        // A stage without braces is complete and keeps the default combiners.
        if (!Accept('{'))
            return stage;
        while (m_Token != '}') {
            if (Accept(kTokConstantColor)) {
                stage.constantColor = ParseColor();
                stage.hasConstantColor = true;
            } else if (Accept(kTokCombine)) {
                const uint32_t color = ParseCombine();
                // Without a comma the colour expression serves alpha unchanged, without the bits
                // added below.
                uint32_t alpha = color;
                if (Accept(',')) {
                    alpha = ParseCombine();
                    // A lone source 1 packs to 0x01010000 and becomes 0x01050004 here, the same
                    // word as the default alphaCombiner.
                    alpha |= (4u << 16) | 4u; // both sources take alpha
                }
                stage.colorCombiner = color;
                stage.alphaCombiner = alpha;
            } else if (Accept(kTokMatrix)) {
                stage.matrix = PropertyID(ExpectText(kTokPropRef));
            } else {
                Fail();
            }
        }
        Advance();
        return stage;
    }

    // --- programs ---
    void ParseProgram() {
        const std::string kindText = ExpectText(kTokString);
        Expect('{');
        auto program = std::make_unique<ParserProgram>();
        // The whole block is read before the kind is judged, so an unknown kind records an error
        // but leaves the parser in step with the text.
        while (m_Token != '}')
            ParseSubProgram(*program);
        Advance();
        static const char* const kKinds[] = {"vp", "fp", "gp", "hp", "dp"};
        // Slot 0 stands for "not found" and is never filled; "vp" goes to slot 1 and "dp" to slot
        // 5.
        int slot = 0;
        for (int i = 0; i < 5; ++i)
            if (kindText == kKinds[i])
                slot = i + 1;
        if (slot == 0) {
            m_Ctx.errors->AddError("Shader program had errors", m_Lexer.Line(), false, 0);
            return;
        }
        // A repeated kind is reported, yet the later program still replaces the earlier one.
        if (m_Programs[slot] != nullptr)
            m_Ctx.errors->AddError(
                FormatString("Shader program of type '%s' already exists", kindText.c_str()),
                m_Lexer.Line(), false, 0);
        m_Programs[slot] = std::move(program);
    }

    void ParseSubProgram(ParserProgram& program) {
        Expect(kTokSubProgram);
        std::string platform;
        const bool named = m_Token == kTokString;
        if (named)
            platform = ExpectText(kTokString);
        Expect('{');
        // A variant without a platform string is never skipped. A skipped one is still parsed in
        // full, so syntax errors in it stop the parse as well.
        const bool skip = named && IsPlatformExcluded(m_Ctx.target, platform.c_str());
        auto sub = std::make_unique<ParserSubProgram>();
        while (m_Token != '}')
            ParseSubProgramItem(*sub, skip);
        Advance();
        if (!skip)
            program.subPrograms.push_back(std::move(sub));
    }

    int ExpectIntNumber() { return TruncateToInt(ExpectNumber()); }

    // While `skipping` (another platform's variant) the items are read but leave no trace:
    // no keyword is registered and no binding error recorded for a variant that is discarded.
    void ParseSubProgramItem(ParserSubProgram& sub, bool skipping) {
        const int token = m_Token;
        switch (token) {
        case kTokString:
            // If several strings appear, the last one is kept as the program text.
            sub.text = ExpectText(kTokString);
            return;
        case kTokBind: {
            Advance();
            const std::string source = ExpectText(kTokString);
            const int target = ExpectInteger(kTokChannel);
            // Unlike BindChannels, this form has no comma and passes validate as false, so only
            // the target range is checked.
            if (!skipping)
                AddChannelBinding(sub.channels, ParserVertexSourceFromName(source.c_str()), target,
                                  false, *m_Ctx.errors);
            return;
        }
        case kTokFloat: {
            Advance();
            // Read in a statement of its own, because C++ does not fix the order in which function
            // arguments are evaluated and the tokens must be consumed in text order.
            const int index = ExpectIntNumber();
            sub.AddVectorParam(kParserParamFloat, index, 1, ExpectText(kTokPropRef));
            return;
        }
        case kTokVector:
        case kTokVectorInt:
        case kTokVectorBool:
        case kTokVectorHalf:
        case kTokVectorShort: {
            Advance();
            const int type = token == kTokVector       ? kParserParamFloat
                             : token == kTokVectorInt  ? kParserParamInt
                             : token == kTokVectorBool ? kParserParamBool
                             : token == kTokVectorHalf ? kParserParamHalf
                                                       : kParserParamShort;
            const int index = ExpectIntNumber();
            const std::string name = ExpectText(kTokPropRef);
            int dimension = 4;
            // The dimension is optional just for the plain float vector, where it defaults to 4;
            // the other vector types fail without it.
            if (token != kTokVector || m_Token == kTokNumber)
                dimension = ExpectIntNumber();
            sub.AddVectorParam(type, index, dimension, name);
            return;
        }
        case kTokScalarInt:
        case kTokScalarBool:
        case kTokScalarHalf:
        case kTokScalarShort: {
            Advance();
            const int type = token == kTokScalarInt    ? kParserParamInt
                             : token == kTokScalarBool ? kParserParamBool
                             : token == kTokScalarHalf ? kParserParamHalf
                                                       : kParserParamShort;
            const int index = ExpectIntNumber();
            sub.AddVectorParam(type, index, 1, ExpectText(kTokPropRef));
            return;
        }
        case kTokMatrix:
        case kTokMatrixHalf: {
            Advance();
            const int index = ExpectIntNumber();
            const std::string name = ExpectText(kTokPropRef);
            // The row count may be left out and is then 4.
            const int rows = m_Token == kTokNumber ? ExpectIntNumber() : 4;
            sub.AddMatrixParam(token == kTokMatrix ? kParserParamFloat : kParserParamHalf, index,
                               name, rows);
            return;
        }
        case kTokSetTexture: {
            Advance();
            // In the short form the unit is the number of textures added so far, so the third one
            // gets unit and sampler 2. The order of these items therefore matters.
            if (m_Token == kTokPropRef) {
                const std::string name = ExpectText(kTokPropRef);
                const int dimension = ExpectInteger(kTokTextureDimension);
                const int unit = int(sub.textureParams.size());
                sub.AddTextureParam(unit, name, dimension, unit);
                return;
            }
            const int unit = ExpectIntNumber();
            const std::string name = ExpectText(kTokPropRef);
            const int dimension = ExpectInteger(kTokTextureDimension);
            // Without a sampler number the sampler shares the texture's unit.
            const int sampler = m_Token == kTokNumber ? ExpectIntNumber() : unit;
            sub.AddTextureParam(unit, name, dimension, sampler);
            return;
        }
        case kTokKeywords: {
            Advance();
            Expect('{');
            std::vector<std::string> names;
            while (m_Token != '}')
                names.push_back(ExpectText(kTokString));
            Advance();
            // SetKeywords replaces the earlier set, so a second keyword block in one variant
            // overrides the first.
            if (!skipping)
                sub.SetKeywords(names);
            return;
        }
        case kTokConstBuffer: {
            Advance();
            const std::string name = ExpectText(kTokString);
            // Vector and matrix items that follow are added to this buffer until the next one
            // begins, so the order of items in the text decides who owns them.
            sub.AddConstantBuffer(name, ExpectIntNumber());
            return;
        }
        case kTokBindCB: {
            Advance();
            const std::string name = ExpectText(kTokString);
            sub.AddConstantBufferBinding(name, ExpectIntNumber());
            return;
        }
        case kTokSetBuffer: {
            Advance();
            // The text gives the index before the name, while AddBufferParam takes the name first.
            const int index = ExpectIntNumber();
            sub.AddBufferParam(ExpectText(kTokPropRef), index);
            return;
        }
        default:
            Fail();
        }
    }

    ParseContext& m_Ctx;
    GlazeworkLexer& m_Lexer;
    int m_Token = kTokEnd;
    TokenValue m_Value;
    int m_Depth = 0;
    // Filled by ParseProgram and emptied into the pass when it closes. It is not part of
    // ParserState, so pushing and popping states does not affect it.
    std::unique_ptr<ParserProgram> m_Programs[6];
};

const char* PlatformWord(int code) {
    switch (code) {
    case 0:
        return "opengl";
    case 1:
        return "d3d9";
    case 2:
        return "d3d11";
    case 3:
        return "ps3";
    case 6:
        return "xbox360";
    case 8:
        // The trailing space is part of the search word: "gles " is not found inside "glesdesktop
        // ", so the two platforms stay apart. A platform text must have the space to match.
        return "gles ";
    case 9:
        return "flash";
    case 10:
        return "glesdesktop ";
    case 12:
        return "psp2";
    case 13:
        return "ps4";
    case 14:
        return "xboxone";
    default:
        // Codes without a word never exclude a variant.
        return nullptr;
    }
}

} // namespace

ParseContext& CurrentParseContext() {
    // Callers get the live object: lexer, shader, errors and at least one pushed state must be in
    // place before Parse runs.
    return g_Context;
}

const std::string& CurrentShaderName() {
    // A reference to the global string, so its content changes when the next shader name is set.
    return g_CurrentShaderName;
}

void SetCurrentShaderName(const std::string& name) {
    g_CurrentShaderName = name;
}

bool IsPlatformExcluded(int code, const char* platform) {
    if (platform == nullptr)
        return false;
    const char* word = PlatformWord(code);
    // The platform text may list several words, and finding this one anywhere in it is enough.
    // Code 1 looks for "d3d9", so "d3d11" alone is excluded and "d3d9 d3d11" is kept.
    return word != nullptr && std::strstr(platform, word) == nullptr;
}

int GlazeworkParser::Parse() {
    ParseContext& context = g_Context;
    // Missing parts give the same result as a syntax error, 1, but add no error. The state stack
    // must not be empty because Top() reads its last element unchecked.
    if (context.lexer == nullptr || context.shader == nullptr || context.errors == nullptr ||
        context.states.empty())
        return 1;
    Parser parser(context);
    try {
        parser.Run();
    } catch (const ParseStop& stop) {
        return stop.result;
    }
    // 0 means the grammar was accepted. Bad channel bindings or program kinds may still have been
    // recorded, so the error list has to be checked too.
    return 0;
}

void GlazeworkParser::ReportError(const std::string& message) {
    ParseContext& context = g_Context;
    // Without a lexer the line is 0, and without an error list the message is dropped.
    const int line = context.lexer != nullptr ? context.lexer->Line() : 0;
    if (context.errors != nullptr)
        context.errors->AddError("Parse error: " + message, line, false, 0);
}

void GlazeworkParser::PushState() {
    ParseContext& context = g_Context;
    // The first push creates the initial state and later ones copy the top, so changes to the new
    // record leave the enclosing one alone.
    context.states.push_back(context.states.empty()
                                 ? std::make_unique<ParserState>(ParserState::Initial())
                                 : std::make_unique<ParserState>(*context.states.back()));
}

void GlazeworkParser::PopState() {
    ParseContext& context = g_Context;
    // Popping an empty stack does nothing. Otherwise the record is destroyed, and references taken
    // from it end here.
    if (!context.states.empty())
        context.states.pop_back();
}

} // namespace Glazework
