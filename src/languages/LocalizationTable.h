#pragma once
// The localisation table: every text the player reads, by key ("Game.Level") and language
// ("English", "Polish", ...), read from the sheets in content/localization/.
//
// A sheet is a CSV file (see CsvSheet.h): the first row names the columns, the key column first
// (its title is free, "Key" by convention) and then one column per language, named as the table
// knows them ("English", "French", ...); every further row is a key and its texts. Several
// sheets merge: a key may take some languages from one sheet and others from another.
//
// What a look-up yields:
//   - the key's text in the current language; an empty text when that cell is empty (the caller
//     then shows the English text, GetDefaultTranslation);
//   - a key the sheets do not hold: the key itself, so the fault shows on screen (logged once);
//   - a current language that the sheets have no column for, or whose column is still entirely
//     empty (not yet translated): the English texts (logged when the language is set).
//
// It knows nothing of the engine: the game reaches its one table through Localization::Table.
#include "platform/core/Event.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class LocalizationTable {
public:
    /// The language the sheets fall back to, and the one current after a read.
    static constexpr const char* kDefaultLanguage = "English";

    LocalizationTable() = default;
    LocalizationTable(const LocalizationTable&) = delete;
    LocalizationTable& operator=(const LocalizationTable&) = delete;

    /// Where a look-up made before any Read loads the sheets from (the game's content folder).
    void SetDefaultFolder(std::string folder) { defaultFolder_ = std::move(folder); }
    const std::string& DefaultFolder() const { return defaultFolder_; }

    /// Reads every sheet (*.csv, sorted by path, subfolders included) under FOLDER, replacing what
    /// was loaded; the current language is then "English" and the change event is raised. Every
    /// fault is logged as an error naming the file and line, and kept in Faults(); the good rows
    /// of a damaged sheet still load.
    void Read(const std::string& folder);
    /// Adds one sheet from TEXT (FILE names it in messages) to what is loaded. Does not raise the
    /// change event and does not change the current language.
    void ReadSheet(std::string_view text, const std::string& file);
    /// Forgets every sheet, fault and reported key; the current language becomes "English".
    void Clear();
    bool IsLoaded() const { return loaded_; }
    /// The folder of the last Read when nothing was added or cleared since; empty otherwise.
    const std::string& ReadFolder() const { return readFolder_; }

    /// The name last set ("English" until one is set).
    const std::string& language() const { return language_; }
    /// Stores NAME and then raises the change event, every time, also when NAME is already the
    /// current language. Loads the sheets first when nothing has been read yet.
    void SetLanguage(const std::string& name);

    /// The text of KEY in the current language (see the top of this file for the fallbacks).
    std::string Localize(const std::string& key);
    /// The text of KEY in the "English" column; the key itself when the sheets do not hold it.
    std::string GetDefaultTranslation(const std::string& key);

    /// Raised after every SetLanguage (and so after every Read).
    engine::Event<> languageChangedEvent;

    // ---- what the sheets hold (content checks, tools) ----
    bool HasKey(const std::string& key);
    /// Whether the sheets have a column named NAME.
    bool HasLanguage(const std::string& name);
    /// Every key, in the order first read.
    const std::vector<std::string>& Keys();
    /// Every language column, in the order first read.
    const std::vector<std::string>& Languages();
    /// The text of KEY in LANGUAGE's column, without any fallback; empty when either is missing.
    std::string Cell(const std::string& key, const std::string& language);
    /// Where KEY's row was first read ("FILE:LINE"); empty when the sheets do not hold it.
    std::string KeyOrigin(const std::string& key);
    /// Every fault of the sheets read since the last Read or Clear, as "FILE:LINE: message".
    const std::vector<std::string>& Faults() const { return faults_; }

private:
    struct Entry {
        std::vector<std::string> texts;   // by column
        std::vector<std::string> origin;  // "file:line" that gave each non-empty text
        std::string where;                // "file:line" of the row that first named the key
    };

    void EnsureLoaded();
    void Load(const std::string& folder);
    int ColumnOf(const std::string& name) const;
    int AddColumn(const std::string& name);
    void ResolveCurrentColumn(bool report);
    void Fault(const std::string& file, int line, const std::string& message);
    std::string CellAt(const Entry& e, int column) const;

    std::string defaultFolder_;
    std::string readFolder_;
    bool loaded_ = false;
    std::string language_ = kDefaultLanguage;
    int currentColumn_ = -1;  // column that look-ups read; -1 when none (English is used)
    int englishColumn_ = -1;
    std::vector<std::string> languages_;
    std::vector<bool> columnHasText_;
    std::unordered_map<std::string, Entry> entries_;
    std::vector<std::string> keys_;
    std::vector<std::string> faults_;
    std::unordered_set<std::string> reportedKeys_;
};
