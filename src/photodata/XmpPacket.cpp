/*
 * Reads an XMP packet, which is RDF written as XML, and reports the properties of known namespaces
 * to a callback, each under a key such as "Xmp.dc.subject" with its decoded text.
 * Document::parse() goes through the text once and builds a table of elements linked by index,
 * their names resolved to namespaces; RdfWalk then descends from the rdf:Description nodes and
 * tells simple values, arrays and structures apart. Names and values are views into the packet,
 * whose bytes must outlive both steps. Reporting goes on during the walk, so a false result may
 * follow properties already given.
 */
#include "photodata/XmpPacket.h"

#include <optional>
#include <string>
#include <vector>

namespace GeneralModule {

namespace {

using std::string_view;

constexpr string_view rdfNamespace = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
constexpr string_view xmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr int deepestElement = 64; // photographs' packets nest a dozen deep at most
// Bounds the recursion of fieldsOf(), propertyOf() and itemOf() into each other. A top-level
// property is at depth 1, a structure in its array at 2, a field of that structure at 3.
constexpr int deepestProperty = 16;

struct KnownNamespace {
    string_view uri;
    string_view prefix; // the EXIF library's
};

// Matched by URI, so the keys come out the same whatever prefixes a packet chooses for itself. A
// property whose namespace is not listed is passed over with all it holds.
constexpr KnownNamespace knownNamespaces[] = {
    { "http://purl.org/dc/elements/1.1/", "dc" },
    { "http://ns.adobe.com/exif/1.0/", "exif" },
    { "http://ns.adobe.com/photoshop/1.0/", "photoshop" },
    { "http://iptc.org/std/Iptc4xmpExt/2008-02-29/", "iptcExt" },
    { "http://www.metadataworkinggroup.com/schemas/regions/", "mwg-rs" },
    { "http://ns.adobe.com/xmp/sType/Area#", "stArea" },
    { "http://ns.adobe.com/xap/1.0/sType/Dimensions#", "stDim" },
    { "http://ns.microsoft.com/photo/1.2/", "MP" },
    { "http://ns.microsoft.com/photo/1.2/t/RegionInfo#", "MPRI" },
    { "http://ns.microsoft.com/photo/1.2/t/Region#", "MPReg" },
};

string_view prefixOf(string_view uri)
{
    for (const KnownNamespace &known : knownNamespaces) {
        if (known.uri == uri) {
            return known.prefix;
        }
    }
    return {};
}

struct Attribute {
    string_view ns, local, value; // the value as written, entities undecoded
};

// The children form a list from firstChild through nextSibling, ended by -1; lastChild serves to
// append to it. The links are indices because the elements lie in a vector that moves them as it
// grows. The attributes are a run of attributeCount entries from firstAttribute on.
struct Element {
    string_view ns, local;
    int firstAttribute = 0;
    int attributeCount = 0;
    int firstChild = -1;
    int lastChild = -1;
    int nextSibling = -1;
    string_view content; // as written, when the element holds no element
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The caller has ruled out anything above 0x10ffff. For example, 0xe9 takes the second branch and
// becomes the bytes c3 a9.
void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xc0 | (c >> 6));
        out += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += char(0xe0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    } else {
        out += char(0xf0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3f));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    }
}

// Text as XML writes it: entities and character references, CDATA sections, comments.
QString decoded(string_view raw)
{
    // Without '&' or '<' there is nothing to decode, and the intermediate string is spared.
    if (raw.find_first_of("&<") == string_view::npos) {
        return QString::fromUtf8(raw.data(), qsizetype(raw.size())).trimmed();
    }
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
        // A CDATA section is copied as it stands, so an '&' in it is not taken for an entity. If
        // its end is missing, the rest of the text counts as its content; a comment without an end
        // drops the rest.
        if (raw.substr(i).starts_with("<![CDATA[")) {
            const std::size_t end = raw.find("]]>", i + 9);
            out.append(raw.substr(i + 9, end == string_view::npos ? string_view::npos : end - i - 9));
            i = end == string_view::npos ? raw.size() : end + 3;
        } else if (raw.substr(i).starts_with("<!--")) {
            const std::size_t end = raw.find("-->", i + 4);
            i = end == string_view::npos ? raw.size() : end + 3;
        } else if (raw[i] == '&') {
            const std::size_t end = raw.find(';', i);
            const string_view name = end == string_view::npos ? string_view() : raw.substr(i + 1, end - i - 1);
            // Stays 0 for a name that is no entity.
            char32_t c = 0;
            if (name == "lt") {
                c = '<';
            } else if (name == "gt") {
                c = '>';
            } else if (name == "amp") {
                c = '&';
            } else if (name == "quot") {
                c = '"';
            } else if (name == "apos") {
                c = '\'';
            } else if (name.size() > 1 && name.size() < 10 && name[0] == '#') {
                const bool hex = name[1] == 'x';
                for (const char d : name.substr(hex ? 2 : 1)) {
                    const int digit = d >= '0' && d <= '9'              ? d - '0'
                        : hex && (d | 0x20) >= 'a' && (d | 0x20) <= 'f' ? (d | 0x20) - 'a' + 10
                                                                        : -1;
                    // 0x110000 marks a wrong digit or a number past the last code point, and it
                    // sticks: being above 0x10ffff itself, it is set again at each further digit,
                    // so c cannot overflow. "&#233;" goes through 2 and 23 to 233.
                    c = digit < 0 || c > 0x10ffff ? 0x110000 : c * (hex ? 16 : 10) + char32_t(digit);
                }
            }
            // Only the '&' is passed, so that an entity further on is still found: in "Rock & Pop
            // &lt;3" the first '&' yields the name " Pop &lt", is kept, and "&lt;" is then decoded
            // in its turn. "&#0;" also ends here, as its number is 0.
            if (c == 0 || c > 0x10ffff) {
                out += '&'; // not an entity: kept as written
                ++i;
            } else {
                appendUtf8(out, c);
                i = end + 1;
            }
        } else {
            out += raw[i++];
        }
    }
    return QString::fromUtf8(out.data(), qsizetype(out.size())).trimmed();
}

// A small tree of the packet's elements, names resolved to their namespaces.
class Document {
public:
    // To be called once on a new Document, as the tables are not emptied first.
    bool parse(string_view text);
    const Element &element(int i) const { return elements_[std::size_t(i)]; }
    const Attribute &attribute(int i) const { return attributes_[std::size_t(i)]; }
    int count() const { return int(elements_.size()); }

private:
    struct Declaration {
        string_view prefix, uri;
    };
    bool resolve(string_view qualified, bool attribute, string_view &ns, string_view &local) const;
    bool startTag(string_view text, std::size_t &at, std::vector<int> &open);

    std::vector<Element> elements_;
    std::vector<Attribute> attributes_;
    // A stack: the declarations of inner elements lie above those of outer ones and are cut off
    // when their element closes.
    std::vector<Declaration> declarations_;
    std::vector<std::size_t> declared_; // declarations in force when each open element started
    std::vector<std::pair<string_view, string_view>> raw_; // the attributes of the tag being read
    std::vector<std::size_t> contentStart_; // of each open element
    // Grows and shrinks with declared_, contentStart_ and the `open` of parse(), one entry for
    // each element still open.
    std::vector<string_view> openNames_;
};

bool Document::resolve(string_view qualified, bool attribute, string_view &ns, string_view &local) const
{
    const std::size_t colon = qualified.find(':');
    const string_view prefix = colon == string_view::npos ? string_view() : qualified.substr(0, colon);
    local = colon == string_view::npos ? qualified : qualified.substr(colon + 1);
    // "dc:subject" splits into "dc" and "subject"; a name that ends at its colon is refused.
    if (local.empty()) {
        return false;
    }
    if (prefix.empty() && attribute) {
        ns = {}; // unqualified attributes have no namespace
        return true;
    }
    // XML binds this prefix itself, so packets use it without declaring it.
    if (prefix == "xml") {
        ns = xmlNamespace;
        return true;
    }
    // Searched from the back, so that the innermost declaration of a prefix hides the outer ones.
    for (auto d = declarations_.rbegin(); d != declarations_.rend(); ++d) {
        if (d->prefix == prefix) {
            ns = d->uri;
            return true;
        }
    }
    ns = {};
    return prefix.empty(); // an undeclared prefix makes the packet wrong
}

// Reads a tag from just behind its '<' and leaves `at` just behind its '>'. The element is entered
// in the tables and linked to its parent; unless the tag closes itself, it also goes onto the
// stacks that parse() takes down at the closing tag.
bool Document::startTag(string_view text, std::size_t &at, std::vector<int> &open)
{
    const std::size_t nameEnd = text.find_first_of(" \t\r\n/>", at);
    if (nameEnd == string_view::npos || nameEnd == at) {
        return false;
    }
    const string_view name = text.substr(at, nameEnd - at);
    at = nameEnd;
    raw_.clear();
    const std::size_t declaredBefore = declarations_.size();
    bool empty = false;
    for (;;) {
        while (at < text.size() && isSpace(text[at])) {
            ++at;
        }
        if (at >= text.size()) {
            return false;
        }
        if (text[at] == '>') {
            ++at;
            break;
        }
        if (text.substr(at).starts_with("/>")) {
            at += 2;
            empty = true;
            break;
        }
        // This '=' may lie beyond the tag, in text or in another tag, when an attribute has no
        // value. The name cut out below then contains a space, a bracket or a quote, which gives
        // it away.
        const std::size_t equals = text.find('=', at);
        if (equals == string_view::npos) {
            return false;
        }
        std::size_t nameStop = equals;
        while (nameStop > at && isSpace(text[nameStop - 1])) {
            --nameStop;
        }
        const string_view attribute = text.substr(at, nameStop - at);
        if (attribute.find_first_of(" \t\r\n<>/\"'") != string_view::npos) {
            return false; // an attribute without its value, or a tag left open
        }
        std::size_t quote = equals + 1;
        while (quote < text.size() && isSpace(text[quote])) {
            ++quote;
        }
        if (attribute.empty() || quote >= text.size() || (text[quote] != '"' && text[quote] != '\'')) {
            return false;
        }
        // The value ends at the same kind of quote that opened it, so the other kind may stand
        // inside.
        const std::size_t close = text.find(text[quote], quote + 1);
        if (close == string_view::npos) {
            return false;
        }
        const string_view value = text.substr(quote + 1, close - quote - 1);
        if (attribute == "xmlns") {
            declarations_.push_back({ {}, value });
        } else if (attribute.starts_with("xmlns:")) {
            declarations_.push_back({ attribute.substr(6), value });
        } else {
            raw_.emplace_back(attribute, value);
        }
        at = close + 1;
    }
    // With 64 elements open a further one is refused, even one that closes itself.
    if (open.size() >= std::size_t(deepestElement)) {
        return false;
    }
    Element element;
    // Names are resolved only now that the whole tag is read, because a namespace declared late in
    // a tag also applies to the tag's own name and to the attributes before it.
    if (!resolve(name, false, element.ns, element.local)) {
        return false;
    }
    element.firstAttribute = int(attributes_.size());
    for (const auto &[qualified, value] : raw_) {
        Attribute attribute { {}, {}, value };
        if (!resolve(qualified, true, attribute.ns, attribute.local)) {
            return false;
        }
        attributes_.push_back(attribute);
    }
    element.attributeCount = int(attributes_.size()) - element.firstAttribute;
    const int index = int(elements_.size());
    if (!open.empty()) {
        // This reference must not be used after the push_back() below, which may move the
        // elements. `index` is the place the new element will take there.
        Element &parent = elements_[std::size_t(open.back())];
        if (parent.lastChild >= 0) {
            elements_[std::size_t(parent.lastChild)].nextSibling = index;
        } else {
            parent.firstChild = index;
        }
        parent.lastChild = index;
    }
    elements_.push_back(element);
    if (empty) {
        // A self-closing element has no closing tag to end its declarations, so they go here,
        // before its siblings are read. Its content stays empty.
        declarations_.resize(declaredBefore);
    } else {
        open.push_back(index);
        declared_.push_back(declaredBefore);
        contentStart_.push_back(at);
        openNames_.push_back(name);
    }
    return true;
}

// Jumps from one '<' to the next. The text between is not examined here, only cut out as content
// when an element closes.
bool Document::parse(string_view text)
{
    std::vector<int> open;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t tag = text.find('<', at);
        if (tag == string_view::npos) {
            break;
        }
        at = tag + 1;
        const string_view rest = text.substr(tag);
        // The xpacket lines around a packet and an XML declaration are passed over here.
        if (rest.starts_with("<?")) {
            const std::size_t end = text.find("?>", tag + 2);
            at = end == string_view::npos ? text.size() : end + 2;
        } else if (rest.starts_with("<!--")) {
            const std::size_t end = text.find("-->", tag + 4);
            at = end == string_view::npos ? text.size() : end + 3;
        } else if (rest.starts_with("<![CDATA[")) {
            // Skipped so that a '<' inside it is not read as a tag. The section remains part of
            // the element's content, where decoded() unwraps it; comments are treated likewise.
            const std::size_t end = text.find("]]>", tag + 9);
            at = end == string_view::npos ? text.size() : end + 3;
        } else if (rest.starts_with("<!")) {
            return false; // a document type: no XMP packet has one
        } else if (rest.starts_with("</")) {
            const std::size_t end = text.find('>', tag);
            if (open.empty() || end == string_view::npos) {
                return false;
            }
            string_view name = text.substr(tag + 2, end - tag - 2);
            while (!name.empty() && isSpace(name.back())) {
                name.remove_suffix(1);
            }
            // Compared as written, prefix included, as XML asks of a closing tag.
            if (name != openNames_.back()) {
                return false;
            }
            Element &closed = elements_[std::size_t(open.back())];
            // Text beside child elements is not kept, so an element has either children or
            // content.
            if (closed.firstChild < 0) {
                closed.content = text.substr(contentStart_.back(), tag - contentStart_.back());
            }
            // declared_ holds the count from before the element's own declarations, so this ends
            // exactly those.
            declarations_.resize(declared_.back());
            open.pop_back();
            declared_.pop_back();
            contentStart_.pop_back();
            openNames_.pop_back();
            at = end + 1;
        } else if (!startTag(text, at, open)) {
            return false;
        }
    }
    // A packet that was cut short leaves elements open and fails. An empty text passes and gives
    // no properties.
    return open.empty();
}

// Walks the RDF of the document and gives its properties' values under their keys.
class RdfWalk {
public:
    RdfWalk(const Document &document, const XmpProperty &property)
        : doc_(document)
        , property_(property)
    {
    }

    bool walk()
    {
        // Every element is tested, so the RDF is found with or without a wrapper such as x:xmpmeta
        // around it.
        for (int i = 0; i < doc_.count(); ++i) {
            const Element &e = doc_.element(i);
            if (isRdf(e, "RDF")) {
                for (int c = e.firstChild; c >= 0; c = doc_.element(c).nextSibling) {
                    if (isRdf(doc_.element(c), "Description") && !fieldsOf(c, {}, 0)) {
                        return false;
                    }
                }
            }
        }
        return true;
    }

private:
    static bool isRdf(const Element &e, string_view local) { return e.ns == rdfNamespace && e.local == local; }

    // A missing attribute and an empty one look the same to the callers, which treat both as not
    // there.
    string_view rdfAttribute(const Element &e, string_view local) const
    {
        for (int a = e.firstAttribute; a < e.firstAttribute + e.attributeCount; ++a) {
            const Attribute &attribute = doc_.attribute(a);
            if (attribute.ns == rdfNamespace && attribute.local == local) {
                return attribute.value;
            }
        }
        return {};
    }

    // The rdf:value of a node that qualifies a value (an rdf:value beside its qualifiers), if it is one.
    const Element *qualifiedValue(const Element &description) const
    {
        for (int v = description.firstChild; v >= 0; v = doc_.element(v).nextSibling) {
            if (isRdf(doc_.element(v), "value")) {
                return &doc_.element(v);
            }
        }
        return nullptr;
    }

    // Attributes such as rdf:about and xml:lang describe the node and are not data of the
    // photograph, and one without a namespace belongs to no schema.
    static bool isField(const Attribute &a) { return !a.ns.empty() && a.ns != rdfNamespace && a.ns != xmlNamespace; }

    bool hasFieldAttributes(const Element &e) const
    {
        for (int a = e.firstAttribute; a < e.firstAttribute + e.attributeCount; ++a) {
            if (isField(doc_.attribute(a))) {
                return true;
            }
        }
        return false;
    }

    // The key of a property under `path`: the top-level one by its schema, a field inside with its prefix.
    static std::optional<std::string> keyOf(const std::string &path, string_view ns, string_view local)
    {
        const string_view prefix = prefixOf(ns);
        if (prefix.empty()) {
            return std::nullopt; // no data this program reads
        }
        // Under the path "Xmp.MP.RegionInfo", the name "Regions" of the MPRI namespace gives
        // "Xmp.MP.RegionInfo/MPRI:Regions".
        std::string key = path;
        if (key.empty()) {
            key.append("Xmp.").append(prefix).append(".").append(local);
        } else {
            key.append("/").append(prefix).append(":").append(local);
        }
        return key;
    }

    // The fields of a node: its attributes, then its property elements.
    bool fieldsOf(int node, const std::string &path, int depth)
    {
        const Element &e = doc_.element(node);
        // RDF lets a simple property stand as an attribute or as an element; either way it comes
        // out under the same key.
        for (int a = e.firstAttribute; a < e.firstAttribute + e.attributeCount; ++a) {
            const Attribute &attribute = doc_.attribute(a);
            if (isField(attribute)) {
                if (const auto key = keyOf(path, attribute.ns, attribute.local)) {
                    property_(*key, decoded(attribute.value));
                }
            }
        }
        for (int c = e.firstChild; c >= 0; c = doc_.element(c).nextSibling) {
            const Element &child = doc_.element(c);
            if (const auto key = keyOf(path, child.ns, child.local)) {
                // False means nesting beyond deepestProperty, and it ends the whole walk.
                if (!propertyOf(c, *key, depth + 1)) {
                    return false;
                }
            }
        }
        return true;
    }

    // A property element, or an array item that is no simple value: its value, array or structure.
    bool propertyOf(int node, const std::string &key, int depth)
    {
        if (depth > deepestProperty) {
            return false;
        }
        const Element &e = doc_.element(node);
        // The element stands for its own rdf:Description here, so the fields are its direct
        // children and neither key nor depth changes.
        if (rdfAttribute(e, "parseType") == "Resource") {
            return fieldsOf(node, key, depth);
        }
        // The value is a URI kept in the attribute, and the element's content does not count.
        if (const string_view resource = rdfAttribute(e, "resource"); !resource.empty()) {
            property_(key, decoded(resource));
            return true;
        }
        if (e.firstChild >= 0) {
            // In RDF a property element holds a single node, so only the first child is looked at.
            const int inner = e.firstChild;
            const Element &child = doc_.element(inner);
            // The three kinds of array are read alike: of an rdf:Alt every alternative is
            // reported, in the packet's order and without its language.
            if (isRdf(child, "Bag") || isRdf(child, "Seq") || isRdf(child, "Alt")) {
                int n = 0;
                for (int li = child.firstChild; li >= 0; li = doc_.element(li).nextSibling) {
                    // ++n is reached only for an rdf:li, so other elements take no number.
                    // Counting starts at 1, and simple items use up a number too.
                    if (isRdf(doc_.element(li), "li") && !itemOf(li, key, ++n, depth)) {
                        return false;
                    }
                }
                return true;
            }
            if (isRdf(child, "Description")) {
                if (const Element *value = qualifiedValue(child)) {
                    // The qualifiers beside the value are dropped.
                    property_(key, decoded(value->content));
                    return true;
                }
                // The rdf:Description itself adds nothing to the key; its fields hang directly on
                // the property.
                return fieldsOf(inner, key, depth);
            }
            return true; // no RDF form: nothing to read in it
        }
        if (hasFieldAttributes(e)) {
            return fieldsOf(node, key, depth); // a structure written as its element's attributes
        }
        property_(key, decoded(e.content));
        return true;
    }

    // An array item: a simple value comes under the array's key, a structure's fields under "key[n]".
    bool itemOf(int li, const std::string &key, int n, int depth)
    {
        const Element &e = doc_.element(li);
        // The item's xml:lang is no field, so a text with a language still counts as simple.
        const bool simple = e.firstChild < 0 && !hasFieldAttributes(e) && rdfAttribute(e, "parseType") != "Resource";
        if (simple) {
            property_(key, decoded(rdfAttribute(e, "resource").empty() ? e.content : rdfAttribute(e, "resource")));
            return true;
        }
        // propertyOf() would find the rdf:value too, but would report it under "key[n]"; a
        // qualified item is still a simple value and belongs under the array's key.
        if (e.firstChild >= 0 && isRdf(doc_.element(e.firstChild), "Description")) {
            if (const Element *value = qualifiedValue(doc_.element(e.firstChild))) {
                property_(key, decoded(value->content));
                return true;
            }
        }
        // The second structure under "Xmp.MP.RegionInfo/MPRI:Regions" passes on
        // "Xmp.MP.RegionInfo/MPRI:Regions[2]", to which its fields add their own names.
        return propertyOf(li, key + '[' + std::to_string(n) + ']', depth + 1);
    }

    // Both are references, so the document and the callback must outlive the walk, as they do in
    // readXmpPacket().
    const Document &doc_;
    const XmpProperty &property_;
};

} // namespace

// False when the packet is in another encoding, breaks the XML rules that parse() checks, or nests
// too deep. A packet without any known property gives true and no call of `property`.
bool readXmpPacket(QByteArrayView packet, const XmpProperty &property)
{
    // XMP in another encoding than UTF-8 (UTF-16, UTF-32) holds NULs among its first characters.
    if (packet.first(qMin<qsizetype>(packet.size(), 64)).contains('\0')) {
        return false;
    }
    Document document;
    if (!document.parse(string_view(packet.data(), std::size_t(packet.size())))) {
        return false;
    }
    return RdfWalk(document, property).walk();
}

} // namespace GeneralModule
