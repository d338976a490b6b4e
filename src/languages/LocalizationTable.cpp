/*
 * Merges localisation sheets into one table in memory and answers text look-ups by key and
 * language. Read and the lazy EnsureLoaded both go through Load, which hands each file to
 * ReadSheet; that maps the sheet's columns onto table columns and fills the entries. A language is
 * an index into languages_, shared by columnHasText_ and by the texts and origin of an entry, so
 * columns are only appended until Clear. Look-ups use the cached currentColumn_, which
 * ResolveCurrentColumn must refresh whenever the language or the sheets change.
 */
#include "languages/LocalizationTable.h"

#include "languages/CsvSheet.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

// ---------------------------------------------------------------- reading

void LocalizationTable::Clear() {
    // With loaded_ false, the next look-up loads from defaultFolder_, which is deliberately not
    // reset here.
    loaded_ = false;
    readFolder_.clear();
    language_ = kDefaultLanguage;
    currentColumn_ = -1;
    englishColumn_ = -1;
    languages_.clear();
    columnHasText_.clear();
    entries_.clear();
    keys_.clear();
    faults_.clear();
    reportedKeys_.clear();
}

void LocalizationTable::Read(const std::string& folder) {
    Clear();
    Load(folder);
    // Set even if the folder gave no sheet, or SetLanguage below would call EnsureLoaded and load
    // the default folder as well. readFolder_ has to come after Load, because ReadSheet empties
    // it.
    loaded_ = true;
    readFolder_ = folder;
    SetLanguage(kDefaultLanguage);
}

void LocalizationTable::EnsureLoaded() {
    if (loaded_) return;
    // Marked before loading, so a missing or unset default folder is tried once and not again on
    // every look-up.
    loaded_ = true;
    if (!defaultFolder_.empty()) Load(defaultFolder_);
    // Load may have found no sheet, so the column is resolved here too, without logging and
    // without raising the change event.
    ResolveCurrentColumn(false);
}

void LocalizationTable::Load(const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        Fault(folder, 0, "no localisation sheets: the folder does not exist");
        return;
    }
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".csv") files.push_back(it->path().string());
    }
    // Directory order is unspecified, and the first text given for a cell wins; sorting makes the
    // merged result and the order of keys and columns repeatable.
    std::sort(files.begin(), files.end());
    if (files.empty()) Fault(folder, 0, "no localisation sheets (*.csv) in the folder");
    for (const auto& file : files) {
        auto text = engine::ReadFile(file);
        if (!text) {
            Fault(file, 0, "cannot be read");
            continue;
        }
        ReadSheet(*text, file);
    }
    // An empty folder has already been reported above, so it does not get this second fault.
    if (!files.empty() && englishColumn_ < 0)
        Fault(folder, 0, "no sheet has an \"English\" column, so no key has a default text");
    engine::Log::Infof("Localization: read {} key{} in {} language{} from {}", keys_.size(),
                       keys_.size() == 1 ? "" : "s", languages_.size(), languages_.size() == 1 ? "" : "s", folder);
}

void LocalizationTable::ReadSheet(std::string_view text, const std::string& file) {
    // A sheet added directly also counts as loaded, so later look-ups do not pull in the default
    // folder. The content then no longer matches a single folder, hence the cleared readFolder_.
    loaded_ = true;
    readFolder_.clear();
    std::vector<CsvFault> csvFaults;
    std::vector<CsvRow> rows = CsvSheet::Parse(text, csvFaults);
    for (const auto& f : csvFaults) Fault(file, f.line, f.message);
    if (rows.empty()) {
        Fault(file, 0, "the sheet is empty; its first row must name the key column and the languages");
        return;
    }

    // The header: the key column, then one column per language.
    const CsvRow& header = rows.front();
    // Maps a column of this sheet to a column of the table; -1 means ignored. If the table holds
    // English, French and this header is "Key,French,English", the result is -1, 1, 0.
    std::vector<int> columnFor(header.cells.size(), -1);
    for (size_t i = 1; i < header.cells.size(); ++i) {
        const std::string& name = header.cells[i];
        if (name.empty()) {
            Fault(file, header.line,
                  fmt::format("column {} of the header names no language; the column is ignored", i + 1));
            continue;
        }
        bool repeated = false;
        for (size_t j = 1; j < i; ++j) repeated = repeated || header.cells[j] == name;
        if (repeated) {
            Fault(file, header.line,
                  fmt::format("the language \"{}\" names two columns; column {} is ignored", name, i + 1));
            continue;
        }
        columnFor[i] = AddColumn(name);
    }
    if (header.cells.size() < 2) Fault(file, header.line, "the header names no language column");

    // Covers this sheet only: a key repeated within one sheet is a fault, while the same key in
    // another sheet merges into the existing entry.
    std::unordered_map<std::string, int> lineOfKey;
    for (size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        const std::string& key = row.cells.front();
        if (key.empty()) {
            Fault(file, row.line, "a row with texts but no key; it is skipped");
            continue;
        }
        if (auto seen = lineOfKey.find(key); seen != lineOfKey.end()) {
            Fault(file, row.line,
                  fmt::format("the key \"{}\" is given again (first on line {}); this row is ignored", key,
                              seen->second));
            continue;
        }
        lineOfKey[key] = row.line;
        if (row.cells.size() > header.cells.size())
            Fault(file, row.line,
                  fmt::format("{} cells, but the header names only {} columns; the extra cells are ignored",
                              row.cells.size(), header.cells.size()));

        // The key is registered even when all its cells are empty, so a look-up then yields an
        // empty text and not the key itself.
        auto [it, fresh] = entries_.try_emplace(key);
        Entry& e = it->second;
        if (fresh) {
            keys_.push_back(key);
            e.where = fmt::format("{}:{}", file, row.line);
        }
        size_t cells = std::min(row.cells.size(), header.cells.size());
        for (size_t i = 1; i < cells; ++i) {
            int column = columnFor[i];
            if (column < 0 || row.cells[i].empty()) continue;
            // An entry made before a later sheet added languages has shorter vectors. They grow
            // only when a text arrives, which is why CellAt checks the length.
            if (e.texts.size() < languages_.size()) {
                e.texts.resize(languages_.size());
                e.origin.resize(languages_.size());
            }
            // Empty cells were skipped above, so a sheet may leave gaps for another to fill; only
            // a second non-empty text for the same key and language is refused.
            if (!e.texts[column].empty()) {
                Fault(file, row.line,
                      fmt::format("the {} text of \"{}\" is given again (first at {}); the first is kept",
                                  languages_[column], key, e.origin[column]));
                continue;
            }
            e.texts[column] = row.cells[i];
            e.origin[column] = fmt::format("{}:{}", file, row.line);
            columnHasText_[column] = true;
        }
    }
    // This sheet may have brought the current language its column or its first text, so the cached
    // column could be out of date.
    ResolveCurrentColumn(false);
}

int LocalizationTable::ColumnOf(const std::string& name) const {
    auto it = std::find(languages_.begin(), languages_.end(), name);
    return it == languages_.end() ? -1 : static_cast<int>(it - languages_.begin());
}

int LocalizationTable::AddColumn(const std::string& name) {
    int column = ColumnOf(name);
    // A language already known from an earlier sheet keeps its index, which is what lets several
    // sheets fill one column.
    if (column >= 0) return column;
    languages_.push_back(name);
    columnHasText_.push_back(false);
    column = static_cast<int>(languages_.size()) - 1;
    if (name == kDefaultLanguage) englishColumn_ = column;
    return column;
}

void LocalizationTable::Fault(const std::string& file, int line, const std::string& message) {
    std::string text = line > 0 ? fmt::format("{}:{}: {}", file, line, message) : fmt::format("{}: {}", file, message);
    engine::Log::Error(text);
    faults_.push_back(std::move(text));
}

// ---------------------------------------------------------------- language

void LocalizationTable::ResolveCurrentColumn(bool report) {
    int column = ColumnOf(language_);
    // A column without a single text counts as untranslated, so look-ups go to English. One filled
    // cell is enough to select the column; its other cells then come back empty.
    bool translated = column >= 0 && columnHasText_[column];
    currentColumn_ = translated ? column : -1;
    if (!report || translated || language_ == kDefaultLanguage) return;
    if (column < 0)
        engine::Log::Errorf("Localization: the sheets have no \"{}\" column; English texts are shown", language_);
    else
        engine::Log::Warningf("Localization: the sheets hold no {} texts yet; English texts are shown", language_);
}

void LocalizationTable::SetLanguage(const std::string& name) {
    // The order matters: listeners look up their texts while the event is raised, so the sheets,
    // the name and the resolved column must be in place before it.
    EnsureLoaded();
    language_ = name;
    ResolveCurrentColumn(true);
    languageChangedEvent.Raise();
}

// ---------------------------------------------------------------- look-up

std::string LocalizationTable::CellAt(const Entry& e, int column) const {
    // Covers both a missing column (-1) and an entry whose texts were never grown this far.
    if (column < 0 || static_cast<size_t>(column) >= e.texts.size()) return {};
    return e.texts[column];
}

std::string LocalizationTable::Localize(const std::string& key) {
    EnsureLoaded();
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        // insert reports true only the first time, and GetDefaultTranslation shares the set, so a
        // missing key is logged once whichever look-up meets it.
        if (reportedKeys_.insert(key).second) engine::Log::Errorf("Localization: no key \"{}\" in the sheets", key);
        return key;
    }
    // English replaces a whole unusable column here, not a single empty cell; that cell returns
    // empty and the caller decides.
    return CellAt(it->second, currentColumn_ >= 0 ? currentColumn_ : englishColumn_);
}

std::string LocalizationTable::GetDefaultTranslation(const std::string& key) {
    EnsureLoaded();
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        if (reportedKeys_.insert(key).second) engine::Log::Errorf("Localization: no key \"{}\" in the sheets", key);
        return key;
    }
    return CellAt(it->second, englishColumn_);
}

bool LocalizationTable::HasKey(const std::string& key) {
    EnsureLoaded();
    return entries_.count(key) > 0;
}

bool LocalizationTable::HasLanguage(const std::string& name) {
    EnsureLoaded();
    return ColumnOf(name) >= 0;
}

const std::vector<std::string>& LocalizationTable::Keys() {
    EnsureLoaded();
    return keys_;
}

const std::vector<std::string>& LocalizationTable::Languages() {
    EnsureLoaded();
    return languages_;
}

std::string LocalizationTable::Cell(const std::string& key, const std::string& language) {
    EnsureLoaded();
    auto it = entries_.find(key);
    // An unknown language gives column -1, which CellAt turns into an empty text.
    return it == entries_.end() ? std::string{} : CellAt(it->second, ColumnOf(language));
}

std::string LocalizationTable::KeyOrigin(const std::string& key) {
    EnsureLoaded();
    auto it = entries_.find(key);
    return it == entries_.end() ? std::string{} : it->second.where;
}
