// The developer's tools of the command line, which nothing in the game starts:
//   --upload-replay FILE [--upload-base URL]  posts the file to the upload service (FileUpload) once the
//                                             client runs, logging "dev tools: upload ..." with its end
//   --record-movie FRAMES [--encoder PROGRAM] records that many drawn frames as JPEG images, then makes
//                                             them into "movie/record.mp4" (MovieRecord), logging
//                                             "dev tools: ..." as it goes
#pragma once

#include <optional>
#include <string>

#include "engine/render/window_module.h"
#include "engine/world.h"

struct ClientOptions;
class MovieRecord;

class DevTools {
public:
    struct Options {
        std::optional<std::string> upload_file;
        std::optional<std::string> upload_base;
        std::optional<int> record_frames;
        std::optional<std::string> encoder;
        [[nodiscard]] bool any() const { return upload_file || record_frames; }
    };

    // surface: where the frames are drawn (a window, or a picture off screen that the tools draw).
    DevTools(engine::World& world, Options options, engine::render::Surface* surface, bool draws_itself);

    // Once per frame.
    void frame();

private:
    engine::World& world_;
    Options options_;
    engine::render::Surface* surface_;
    bool draws_itself_;
    bool started_ = false;
    MovieRecord* recorder_ = nullptr;
    int recorded_ = 0;
};
