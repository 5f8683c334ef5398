// Developer tool: put on the root object of a page, it gathers every text element below it into a list
// that all such tools share, and its debug button writes the Chinese texts of the list into a CSV file for
// translation ("number,text" lines; a text holding a comma, a quote or a line break is quoted, its quotes
// doubled). The game never calls it.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/single_instance.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

class GetAllTextChar : public engine::SingleInstance<GetAllTextChar> {
public:
    static constexpr std::string_view kButtonLabel = "11111111111111111111";
    static constexpr std::string_view kPath = "Assets/uitxt.csv";

    // Shared by every tool.
    static std::vector<engine::Handle<engine::ui::Text>> ids;


    // Depth first: root's text element, then the same for each child in child order (hidden ones too).
    static void FindAllText(engine::GameObject* root, std::vector<engine::Handle<engine::ui::Text>>& outl);
    // The file text of the list: line i + 1 for each element i that exists and holds Chinese.
    static std::string CsvText(const std::vector<engine::Handle<engine::ui::Text>>& list);
    // Replaces the file with CsvText when that is not empty; nothing is written otherwise. False (logged)
    // when the file cannot be written.
    static bool WriteFeil(const std::vector<engine::Handle<engine::ui::Text>>& list, const std::filesystem::path& path);

    static bool isChinese(char32_t c) { return c >= 0x4E00 && c <= 0x9FA5; }
    static bool hasChinese(std::string_view str);

    // The debug button (on an object of its own, outside the page).
    engine::ui::Button* button() const { return button_.get(); }

protected:
    void start() override;
    void on_destroy() override;

private:
    engine::Handle<engine::GameObject> button_object_;
    engine::Handle<engine::ui::Button> button_;
};
