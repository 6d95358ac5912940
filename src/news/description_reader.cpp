/*
 * Parses downloaded XML texts into the news list, the update and module list, and the redirect
 * table. TUpdateNewsReader keeps one TXMLDocument with text normalization switched on. Load
 * reloads it for each text and raises ENewsError as soon as the parser reports an error, before
 * any element is read. ReadNews gathers the category rules of the matching application and then
 * the items that are current on the given day. ReadUpdates reads the updates first and then only
 * the modules that name a read update by id. ReadRedirectTable parses into a document of its own
 * and fills a TRedirectTable entry by entry.
 */
#include "news/description_reader.h"

#include <cmath>

#include "common/format.h"
#include "common/regional.h"
#include "common/text_utils.h"
#include "news/news_texts.h"
#include "news/server_text.h"

namespace vk {

namespace {

bool IsNamed(const TXMLElement& element, std::string_view name) { return SameText(element.ElementName, name); }

template <class F>
void ForEachChild(const TXMLElement& parent, std::string_view name, F&& f) {
    for (int i = 0; i < parent.Children.Count(); ++i) {
        const TXMLElement& child = *parent.Children.Items(i);
        if (IsNamed(child, name)) f(child);
    }
}

const TXMLElement& Required(const TXMLElement& parent, std::string_view name) {
    // Raises ENewsError with the missing element's name instead of returning null, so callers can
    // chain required elements.
    const TXMLElement* element = parent.Children.Find(name);
    if (!element) throw ENewsError(Format(news_texts::kMissingElement, name));
    return *element;
}

std::int64_t NumberOrZero(const std::string& text) {
    std::int64_t value = 0;
    // A text TryStrToInt rejects, including an empty one, reads as 0.
    return TryStrToInt(text, value) ? value : 0;
}

void ThrowOnParseError(const TXMLDocument& document) {
    if (!document.ErrorText.empty()) throw ENewsError(document.ErrorText);
}

// The first "application" entry whose name is a prefix of the application name.
const TXMLElement* MatchingApplication(const TXMLElement& applications, const std::string& applicationName) {
    // Both names are lowercased, so the prefix test ignores letter case. An application named "Foo
    // Pro 2" matches an entry named "foo pro", and an entry with an empty name matches any
    // application.
    const std::string lowerApp = LowerCase(applicationName);
    const TXMLElement* match = nullptr;
    ForEachChild(applications, "application", [&](const TXMLElement& app) {
        // Only the first match is kept; later entries are still visited but ignored.
        if (!match && lowerApp.starts_with(LowerCase(app.AttributeValue("name")))) match = &app;
    });
    return match;
}

void ReadCategories(const TXMLElement& news, TNewsList& list) {
    const TXMLElement* applications = news.Children.Find("applications");
    if (!applications) return;
    const TXMLElement* app = MatchingApplication(*applications, list.ApplicationName);
    if (!app) return;
    for (int i = 0; i < app->Children.Count(); ++i) {
        const TXMLElement& rule = *app->Children.Items(i);
        // Categories are stored lowercased. Children other than "dontshow" and "show" are ignored,
        // and the lists are appended to, not cleared.
        const std::string category = LowerCase(rule.AttributeValue("category"));
        if (IsNamed(rule, "dontshow"))
            list.HiddenCategories.push_back(category);
        else if (IsNamed(rule, "show"))
            list.ShownCategories.push_back(category);
    }
}

// An item outside its validity period is not read at all.
bool IsCurrent(const TXMLElement& item, TDateTime today) {
    const std::string from = item.AttributeValue("validfrom");
    // trunc drops the time of day, so both bounds cover their whole day. An item whose
    // "validuntil" is today is still read.
    if (!from.empty() && today < std::trunc(StrToDateDMY(from))) return false;
    const std::string until = item.AttributeValue("validuntil");
    if (!until.empty() && today > std::trunc(StrToDateDMY(until))) return false;
    return true;
}

void ReadRequirements(const TXMLElement& requirements, TUpdate& update) {
    update.RequiredCaption = ServerLine(requirements.ChildText("caption"));
    // Only the first "module" child is read; without one, only the caption is set.
    const TXMLElement* module = requirements.Children.Find("module");
    if (!module) return;
    update.RequiredModuleName = module->AttributeValue("name");
    update.RequiredDirectory = module->AttributeValue("directory");
    update.RequiredVerType = VersionKindOf(module->AttributeValue("vertype"));
    update.RequiredVersion = NumberOrZero(module->AttributeValue("version"));
}

void ReadUpdate(const TXMLElement& element, const std::string& id, const std::string& mainModule, TUpdate& update) {
    update.ID = id;
    if (const TXMLElement* href = element.Children.Find("href")) {
        update.Link = href->Text;
        // Any value other than exactly "0" makes the link take the id.
        update.LinkTakesId = href->AttributeValue("addlid") != "0";
    }
    if (const TXMLElement* requirements = element.Children.Find("requirements"))
        ReadRequirements(*requirements, update);
    update.Caption = ServerLine(element.ChildText("caption"));
    update.Text = ServerText(element.ChildText("description"));
    const std::string date = element.ChildText("date");
    // An update without a date gets 0.
    update.Date = date.empty() ? 0 : StrToDateDMY(date);
    update.IsMainModule = id == mainModule;
}

}  // namespace

TUpdateNewsReader::TUpdateNewsReader() { document_.SetNormalizeText(true); }

void TUpdateNewsReader::Load(std::string_view text) {
    document_.LoadFromText(text);
    ThrowOnParseError(document_);
}

void TUpdateNewsReader::ReadNews(std::string_view text, TNewsList& list, TDateTime today) {
    Load(text);
    // With today at 0, the current date from Date() is used.
    if (today == 0) today = Date();
    const TXMLElement* news = document_.Children.Find("news");
    // A text without a "news" element adds nothing and raises no error.
    if (!news) return;
    ReadCategories(*news, list);
    ForEachChild(*news, "item", [&](const TXMLElement& item) {
        if (!IsCurrent(item, today)) return;
        TNews& entry = list.Add();
        // StrToDateDMY may throw for an unreadable date; entries already added stay in the list.
        entry.Date = StrToDateDMY(item.AttributeValue("date"));
        entry.Text = ServerText(item.Text);
        entry.Link = item.AttributeValue("href");
        entry.Category = item.AttributeValue("category");
        entry.Caption = ServerLine(item.AttributeValue("caption"));
    });
}

void TUpdateNewsReader::ReadUpdates(std::string_view text, TModuleList& modules) {
    // The list is emptied before loading, so a parse error leaves it empty and not half-filled.
    modules.Clear();
    Load(text);
    const TXMLElement& root = Required(document_, "updatemodules");
    const TXMLElement& updates = Required(root, "updates");
    const std::string mainModule = updates.AttributeValue("mainmodule");
    ForEachChild(updates, "update", [&](const TXMLElement& element) {
        const std::string id = element.AttributeValue("id");
        // Updates without an id are skipped.
        if (!id.empty()) ReadUpdate(element, id, mainModule, modules.AddUpdate());
    });
    // The "modules" element is only required once at least one update was read; without any
    // updates it is not looked for.
    if (modules.UpdateCount() == 0) return;
    ForEachChild(Required(root, "modules"), "module", [&](const TXMLElement& element) {
        TUpdate* update = modules.FindUpdate(element.AttributeValue("updateid"));
        // Modules whose "updateid" matches no read update are dropped.
        if (!update) return;
        TModule& module = modules.AddModule();
        module.UpdateID = update->ID;
        module.Update = update;
        module.Name = element.AttributeValue("name");
        module.Directory = element.AttributeValue("directory");
        module.VerType = VersionKindOf(element.AttributeValue("vertype"));
        module.RequiredVersion = NumberOrZero(element.AttributeValue("version"));
        // Only the exact value "1" marks a module as optional.
        module.Optional = element.AttributeValue("optional") == "1";
    });
}

// ---- redirect table

const std::string* TRedirectTable::Find(std::string_view name) const {
    // Linear search; the first entry whose key matches by SameText wins.
    for (const auto& [key, address] : entries_) {
        if (SameText(key, name)) return &address;
    }
    return nullptr;
}

void TRedirectTable::Set(const std::string& name, const std::string& address) {
    for (auto& [key, value] : entries_) {
        // An existing name keeps its place in the table and only gets the new address, so the
        // order is that of first appearance.
        if (SameText(key, name)) {
            value = address;
            return;
        }
    }
    entries_.emplace_back(name, address);
}

void ReadRedirectTable(std::string_view text, const std::string& productId, int language, TRedirectTable& table) {
    table.Clear();
    TXMLDocument document;
    document.LoadFromText(text);
    ThrowOnParseError(document);
    const TXMLElement* redirects = document.Children.Find("redirects");
    if (!redirects) return;
    ForEachChild(*redirects, "redirect", [&](const TXMLElement& redirect) {
        const std::string product = redirect.AttributeValue("product");
        // An entry without a "product" attribute applies to every product.
        if (!product.empty() && !SameText(product, productId)) return;
        std::string address = redirect.AttributeValue("url");
        if (address.empty()) {
            if (const TXMLElement* urls = redirect.Children.Find("urls")) {
                // Language 2 takes "eng", and any other value takes "deu".
                address = urls->AttributeValue(language == 2 ? "eng" : "deu");
            }
        }
        // A later redirect with the same name replaces the earlier address, even with an empty
        // one.
        table.Set(redirect.AttributeValue("name"), address);
    });
}

}  // namespace vk
