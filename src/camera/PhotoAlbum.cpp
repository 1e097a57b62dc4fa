#include "camera/PhotoAlbum.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "camera/CameraPhotoController.h"
#include "core/EventManager.h"
#include "core/QuestGiver.h"
#include "platform/core/FieldJson.h"
#include "platform/core/FileShare.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/PixelBuffer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace sq {
namespace {

std::string& Folder() {
    static std::string folder;
    return folder;
}

}  // namespace

void PhotoAlbum::SetPhotoFolder(std::string folder) { Folder() = std::move(folder); }
const std::string& PhotoAlbum::PhotoFolder() { return Folder(); }

void PhotoAlbum::Describe(TypeBuilder<PhotoAlbum>& t) {
    using A = PhotoAlbum;
    t.Field("_cameraPhotoController", &A::_cameraPhotoController)
        .Field("_sheet", &A::_sheet)
        .Field("_viewer", &A::_viewer)
        .Field("_cells", &A::_cells)
        .Field("_cellCards", &A::_cellCards)
        .Field("_cellCaptions", &A::_cellCaptions)
        .Field("_sheetTitle", &A::_sheetTitle)
        .Field("_viewerImage", &A::_viewerImage)
        .Field("_viewerCaption", &A::_viewerCaption)
        .Field("_viewerCount", &A::_viewerCount)
        .Field("_shareButton", &A::_shareButton)
        .Field("_noQuestCaption", &A::_noQuestCaption)
        .Field("_emptyTitle", &A::_emptyTitle)
        .Field("_title", &A::_title)
        .Field("_photoCount", &A::_photoCount)
        .Field("_viewed", &A::_viewed)
        .Field("_shareCount", &A::_shareCount)
        .Operation("OpenSheet", &A::OpenSheet)
        .Operation("CloseSheet", &A::CloseSheet)
        .Operation("OpenCell", &A::OpenCell)
        .Operation("NextPhoto", &A::NextPhoto)
        .Operation("PreviousPhoto", &A::PreviousPhoto)
        .Operation("CloseViewer", &A::CloseViewer)
        .Operation("ShareViewed", &A::ShareViewed)
        .Validate([](const A& a) -> std::optional<std::string> {
            if (a._cells.size() != a._cellCaptions.size()) return "as many _cellCaptions as _cells";
            if (!a._cellCards.empty() && a._cellCards.size() != a._cells.size()) return "_cellCards empty or one per cell";
            if (a._sheet.missing() || a._viewer.missing() || a._viewerImage.missing()) {
                return "_sheet, _viewer and _viewerImage set to the contact sheet, the full-screen view and its picture";
            }
            return std::nullopt;
        });
}

std::string PhotoAlbum::FileNameAt(int64_t unixMillis) {
    const std::time_t secs = static_cast<std::time_t>(unixMillis / 1000);
    std::tm tm{};
#if defined(_WIN32)
    gmtime_s(&tm, &secs);
#else
    gmtime_r(&secs, &tm);
#endif
    char buf[64];
    std::snprintf(buf, sizeof buf, "snapquest-%04d%02d%02d-%02d%02d%02d-%03d.png", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(unixMillis % 1000));
    return buf;
}

std::vector<const PhotoAlbum::Photo*> PhotoAlbum::QuestPhotos() const {
    std::vector<const Photo*> out;
    for (const Photo& p : photos_) {
        if (p.idQuest != -1) out.push_back(&p);
    }
    return out;
}

void PhotoAlbum::OnFirstFrame() {
    if (EventManager* hub = EventManager::Instance()) {
        hub->AddEventTakePhoto(EventTakePhoto::Bind(this, &PhotoAlbum::QuestClosed));
        subscribed_ = true;
    }
    if (const CameraPhotoController* camera = _cameraPhotoController.get()) {
        lastSeen_ = camera->spriteTexture().get();  // a photo from before the album is not this play's
    }
    CloseSheet();
}

void PhotoAlbum::OnDestroyed() {
    if (!subscribed_) return;
    if (EventManager* hub = EventManager::Existing()) {
        hub->RemoveEventTakePhoto(EventTakePhoto::Bind(this, &PhotoAlbum::QuestClosed));
    }
}

void PhotoAlbum::OnLateUpdate() {
    // Each photo makes a new crop, so a new crop is a new photo (taken 0.1 s after the shutter,
    // long before the verdict that may close a quest with it).
    const CameraPhotoController* camera = _cameraPhotoController.get();
    if (!camera) return;
    const std::shared_ptr<Texture2D>& crop = camera->spriteTexture();
    if (!crop || crop.get() == lastSeen_) return;
    lastSeen_ = crop.get();
    Keep(crop);
}

void PhotoAlbum::Keep(std::shared_ptr<Texture2D> picture) {
    if (photos_.size() >= kMaxPhotos) {
        auto drop = photos_.begin();
        for (auto it = photos_.begin(); it != photos_.end(); ++it) {
            if (it->idQuest == -1) {
                drop = it;
                break;
            }
        }
        const auto dropped = drop - photos_.begin();
        photos_.erase(drop);
        if (_viewed > static_cast<int32_t>(dropped)) --_viewed;
        else if (_viewed == static_cast<int32_t>(dropped)) _viewed = -1;
    }
    Photo photo;
    photo.picture = std::move(picture);
    photo.takenAtMillis = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    Save(photo);
    photos_.push_back(std::move(photo));
    _photoCount = static_cast<int32_t>(photos_.size());
    if (_sheet.get() && _sheet->activeSelf()) FillSheet();
}

void PhotoAlbum::Save(Photo& photo) {
    const std::string& folder = PhotoFolder();
    if (folder.empty() || saveFailed_) return;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string first = FileNameAt(photo.takenAtMillis);
    const std::string stem = first.substr(0, first.size() - 4);  // without ".png"
    std::string name = first;
    // Two photos in one millisecond (a scripted run) must not overwrite each other.
    for (int n = 2; fs::exists(fs::path(folder) / name, ec); ++n) name = stem + "-" + std::to_string(n) + ".png";
    try {
        WritePng((fs::path(folder) / name).string(), PixelsOf(*photo.picture));
        photo.fileName = name;
    } catch (const std::exception& e) {
        // A full disk or a folder that cannot be written must not end the play: say it once.
        saveFailed_ = true;
        Log::Error("photos are not saved: {}", e.what());
    }
}

void PhotoAlbum::QuestClosed(int32_t idQuest) {
    if (photos_.empty()) return;
    Photo& latest = photos_.back();
    latest.idQuest = idQuest;
    for (const QuestGiver* q : scene().FindActiveComponents<QuestGiver>()) {
        if (q->GetIDQuest() != idQuest) continue;
        latest.questName = q->GetTextNameQuest();
        latest.giverName = q->gameObject().name();
    }
}

PixelBuffer PhotoAlbum::PixelsOf(const Texture2D& picture) {
    PixelBuffer px;
    px.width = picture.width();
    px.height = picture.height();
    px.channels = picture.channels();
    px.data = picture.pixels();
    return px;
}

std::shared_ptr<Sprite> PhotoAlbum::SpriteOf(const std::shared_ptr<Texture2D>& picture) {
    if (!picture) return nullptr;
    return Sprite::Create(picture, Rect(0.f, 0.f, static_cast<float>(picture->width()),
                                        static_cast<float>(picture->height())));
}

void PhotoAlbum::OpenSheet() {
    if (SceneObject* sheet = _sheet.get()) sheet->SetActive(true);
    if (SceneObject* viewer = _viewer.get()) viewer->SetActive(false);
    _viewed = -1;
    FillSheet();
}

void PhotoAlbum::CloseSheet() {
    if (SceneObject* sheet = _sheet.get()) sheet->SetActive(false);
    if (SceneObject* viewer = _viewer.get()) viewer->SetActive(false);
    _viewed = -1;
}

void PhotoAlbum::FillSheet() {
    if (Text* title = _sheetTitle.get()) {
        title->text = photos_.empty() ? _emptyTitle
                                      : _title + " (" + std::to_string(photos_.size()) +
                                            (photos_.size() == 1 ? " photo)" : " photos)");
    }
    // Newest first: the photo just taken is the first the player looks for.
    for (size_t cell = 0; cell < _cells.size(); ++cell) {
        Image* image = _cells[cell].get();
        Text* caption = cell < _cellCaptions.size() ? _cellCaptions[cell].get() : nullptr;
        const bool used = cell < photos_.size();
        if (SceneObject* card = cell < _cellCards.size() ? _cellCards[cell].get() : nullptr) {
            card->SetActive(used);
        } else if (image) {
            image->gameObject().SetActive(used);
        }
        if (!used) continue;
        const Photo& p = photos_[photos_.size() - 1 - cell];
        if (image) image->sprite = SpriteOf(p.picture);
        if (caption) caption->text = p.idQuest == -1 ? _noQuestCaption : p.questName;
    }
}

void PhotoAlbum::OpenCell(int32_t cell) {
    if (cell < 0 || static_cast<size_t>(cell) >= photos_.size()) return;
    _viewed = static_cast<int32_t>(photos_.size()) - 1 - cell;
    if (SceneObject* viewer = _viewer.get()) viewer->SetActive(true);
    ShowViewed();
}

void PhotoAlbum::Step(int32_t step) {
    if (_viewed < 0 || photos_.empty()) return;
    // The sheet runs newest first, so the next photo along is the older one.
    const int32_t next = _viewed - step;
    if (next < 0 || next >= static_cast<int32_t>(photos_.size())) return;
    _viewed = next;
    ShowViewed();
}

void PhotoAlbum::CloseViewer() {
    if (SceneObject* viewer = _viewer.get()) viewer->SetActive(false);
    _viewed = -1;
}

void PhotoAlbum::ShareViewed() {
    if (_viewed < 0 || static_cast<size_t>(_viewed) >= photos_.size() || !FileShare::Available()) return;
    const Photo& p = photos_[static_cast<size_t>(_viewed)];
    if (!p.picture) return;
    try {
        const std::string name = p.fileName.empty() ? FileNameAt(p.takenAtMillis) : p.fileName;
        if (FileShare::Offer(name, "image/png", EncodePng(PixelsOf(*p.picture)))) ++_shareCount;
    } catch (const std::exception& e) {
        Log::Error("the photo cannot be shared: {}", e.what());
    }
}

void PhotoAlbum::ShowViewed() {
    if (SceneObject* share = _shareButton.get()) share->SetActive(FileShare::Available());
    if (_viewed < 0 || static_cast<size_t>(_viewed) >= photos_.size()) return;
    const Photo& p = photos_[static_cast<size_t>(_viewed)];
    _viewerImage->sprite = SpriteOf(p.picture);
    if (Text* caption = _viewerCaption.get()) {
        caption->text = p.idQuest == -1 ? _noQuestCaption
                                        : p.questName + (p.giverName.empty() ? "" : " for " + p.giverName);
    }
    if (Text* count = _viewerCount.get()) {
        const size_t n = photos_.size();
        count->text = std::to_string(n - static_cast<size_t>(_viewed)) + " / " + std::to_string(n);
    }
}

}  // namespace sq
