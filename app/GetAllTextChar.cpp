/*
 * Gathers the text elements under the tool's page into the shared list when it starts, and makes
 * the button that exports them. A click reads the list as it is then, builds the CSV text in
 * memory and replaces the file through a temporary one. The list holds handles, so an element
 * destroyed between gathering and click is skipped.
 */
#include "app/GetAllTextChar.h"

#include <fstream>

#include "engine/log.h"
#include "engine/utf8.h"
#include "engine/world.h"
#include "ui/common/Widgets.h"

// Each start appends and nothing here empties the list, so an element's number depends on which
// tools started earlier.
std::vector<engine::Handle<engine::ui::Text>> GetAllTextChar::ids;

void GetAllTextChar::start() {
    FindAllText(game_object(), ids);
    engine::GameObject* holder = world().create("GetAllTextChar");
    widgets::ensure_canvas(holder, 100);
    engine::ui::Button* b = widgets::button(holder, "debug", kButtonLabel, {600, 80}, {0, 880});
    b->on_click().add_listener([] { WriteFeil(ids, kPath); });
    button_object_ = holder;
    button_ = b;
}

// The button's object is not a child of the page, so it has to be destroyed here.
void GetAllTextChar::on_destroy() {
    if (engine::GameObject* holder = button_object_.get()) world().destroy(holder);
}

void GetAllTextChar::FindAllText(engine::GameObject* root, std::vector<engine::Handle<engine::ui::Text>>& outl) {
    if (!root || !root->alive()) return;
    if (auto* text = root->get_component<engine::ui::Text>()) outl.emplace_back(text);
    for (size_t i = 0; i < root->child_count(); ++i) FindAllText(root->child(i), outl);
}

bool GetAllTextChar::hasChinese(std::string_view str) {
    for (size_t at = 0; at < str.size();)
        if (isChinese(engine::utf8::next(str, at))) return true;
    return false;
}

std::string GetAllTextChar::CsvText(const std::vector<engine::Handle<engine::ui::Text>>& list) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        const engine::ui::Text* element = list[i].get();
        if (!element) continue;
        const std::string& text = element->text();
        if (!hasChinese(text)) continue;
        // The number is the place in the list, not a count of lines: with the second of three
        // elements gone, the lines are 1 and 3.
        out += std::to_string(i + 1);
        out += ',';
        if (text.find_first_of(",\"\r\n") == std::string::npos) {
            out += text;
        } else {
            out += '"';
            for (char c : text) {
                // A text a"b becomes "a""b".
                if (c == '"') out += '"';
                out += c;
            }
            out += '"';
        }
        out += '\n';
    }
    return out;
}

bool GetAllTextChar::WriteFeil(const std::vector<engine::Handle<engine::ui::Text>>& list,
                               const std::filesystem::path& path) {
    const std::string text = CsvText(list);
    if (text.empty()) return true;
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // A failed write leaves the old file whole, and the inner block closes the stream before the
    // rename.
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            engine::Log::error("GetAllTextChar: cannot write '", temp.string(), "'");
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        engine::Log::error("GetAllTextChar: cannot replace '", path.string(), "': ", ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    engine::Log::info("GetAllTextChar: wrote '", path.string(), "'");
    return true;
}
