/*
 * Runs the upload and the recording from the frame loop: the first frame() call starts both, and
 * later calls count recorded frames until the requested number is reached, then stop the recorder
 * and make the movie. The constructor writes the base address and the encoder into static members,
 * so they are in place before either job begins.
 */
#include "app/DevTools.h"

#include <fstream>
#include <iterator>

#include "engine/log.h"
#include "match/FileUpload.h"
#include "match/MovieRecord.h"

using engine::Log;

DevTools::DevTools(engine::World& world, Options options, engine::render::Surface* surface, bool draws_itself)
    : world_(world), options_(std::move(options)), surface_(surface), draws_itself_(draws_itself) {
    if (options_.upload_base) FileUpload::BaseAddress = *options_.upload_base;
    if (options_.encoder) MovieRecord::EncoderProgram = *options_.encoder;
}

void DevTools::frame() {
    if (!started_) {
        started_ = true;
        if (options_.upload_file) {
            std::ifstream in(*options_.upload_file, std::ios::binary);
            if (!in) {
                Log::error("dev tools: upload: cannot read ", *options_.upload_file);
            } else {
                std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
                const std::string name = std::filesystem::path(*options_.upload_file).filename().string();
                FileUpload::Upload(world_, std::move(bytes), name, [](const FileUpload::Result& r) {
                    if (r.sent) Log::info("dev tools: upload answered with status ", r.status);
                    else Log::error("dev tools: upload failed: ", r.error);
                });
            }
        }
        if (options_.record_frames) {
            if (!surface_) {
                Log::error("dev tools: no picture to record");
            } else {
                engine::GameObject* object = world_.create("MovieRecord");
                world_.keep_across_loads(object);
                recorder_ = object->add_component<MovieRecord>();
                // The callback holds this and reads surface_ on each call, so this object must
                // outlive the recorder's use of it.
                recorder_->capture = [this](const std::filesystem::path& file) {
                    return surface_->save_jpg(file, MovieRecord::kJpegQuality);
                };
                MovieRecord::OnMovieCreateOver = [](const std::string& out) { Log::info("dev tools: movie ", out, " made"); };
                recorder_->StartRecord();
            }
        }
    }
    // A recorder is created only when surface_ is non-null, so present() below needs no check of
    // its own.
    if (!recorder_ || recorder_->state != 1) return;
    if (draws_itself_) surface_->present();
    // With 3 requested, the first two counted frames return here and the third goes on to stop; 0
    // also stops after one frame.
    if (++recorded_ < *options_.record_frames) return;
    recorder_->StopRecord();
    Log::info("dev tools: ", recorded_, " frames recorded");
    if (!recorder_->CreateMovie("tImg", "img", "movie/record.mp4")) Log::error("dev tools: no movie made");
}
