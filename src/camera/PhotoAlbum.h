#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/PixelBuffer.h"

namespace sq {

class CameraPhotoController;
class Image;
class Sprite;
class Text;
class Texture2D;

/// The album of this play: every photo the photo camera crops is kept in memory with the quest
/// it closed. The album button opens a contact sheet of the latest photos with their quests; a
/// photo opens full screen, where the player swipes (or taps the arrows) to the next. Nothing is
/// written to disk unless a photo folder is set (the desktop game's `--photos DIR`): then each
/// photo is also saved there as a PNG named by the time it was taken. Where the device can take
/// a file (a phone's or desktop's browser), the full-screen view has a share button that hands
/// the photo over as that PNG: the share sheet, or a download.
class PhotoAlbum : public Component {
public:
    static constexpr const char* kTypeName = "PhotoAlbum";
    static void Describe(TypeBuilder<PhotoAlbum>& t);

    /// Photos kept at most (each about 0.35 MB); beyond it the oldest photo that closed no quest
    /// goes first, so a long play never runs out of memory.
    static constexpr size_t kMaxPhotos = 120;

    /// Where photos are saved as PNGs; empty (the default) saves nothing. Set before play from
    /// the command line.
    static void SetPhotoFolder(std::string folder);
    static const std::string& PhotoFolder();

    struct Photo {
        std::shared_ptr<Texture2D> picture;
        int32_t idQuest = -1;       ///< the quest it closed, -1 for none
        std::string questName;      ///< that quest's name, "" for none
        std::string giverName;
        std::string fileName;       ///< the PNG it was saved as, "" when not saved
        int64_t takenAtMillis = 0;  ///< when it was taken (UTC), for its file name
    };
    const std::vector<Photo>& photos() const { return photos_; }
    /// The photos that closed a quest, in the order they were taken.
    std::vector<const Photo*> QuestPhotos() const;

    /// Opens the contact sheet (the album button).
    void OpenSheet();
    /// Closes the sheet and the full-screen view.
    void CloseSheet();
    /// Opens the photo of a cell of the sheet full screen (cell 0 is the newest photo).
    void OpenCell(int32_t cell);
    /// Shows the photo `step` places on in the full-screen view (1 older, -1 newer); stops at
    /// the ends.
    void Step(int32_t step);
    void NextPhoto() { Step(1); }
    void PreviousPhoto() { Step(-1); }
    /// Back from the full-screen view to the sheet.
    void CloseViewer();
    /// Hands the full-screen photo to the device as a PNG (the share button); nothing where the
    /// device cannot take files or no photo is open.
    void ShareViewed();

    /// A name for a PNG taken at `unixMillis` (UTC): "snapquest-YYYYMMDD-HHMMSS-mmm.png".
    static std::string FileNameAt(int64_t unixMillis);

    void OnFirstFrame() override;
    void OnLateUpdate() override;
    void OnDestroyed() override;

private:
    void Keep(std::shared_ptr<Texture2D> picture);
    void Save(Photo& photo);
    void QuestClosed(int32_t idQuest);
    void FillSheet();
    void ShowViewed();
    static PixelBuffer PixelsOf(const Texture2D& picture);
    static std::shared_ptr<Sprite> SpriteOf(const std::shared_ptr<Texture2D>& picture);

    Ref<CameraPhotoController> _cameraPhotoController;
    Ref<SceneObject> _sheet;
    Ref<SceneObject> _viewer;
    std::vector<Ref<Image>> _cells;            // each cell's picture
    std::vector<Ref<SceneObject>> _cellCards;  // each cell's card, hidden while it has no photo
    std::vector<Ref<Text>> _cellCaptions;
    Ref<Text> _sheetTitle;
    Ref<Image> _viewerImage;
    Ref<Text> _viewerCaption;
    Ref<Text> _viewerCount;
    Ref<SceneObject> _shareButton;  // shown in the full-screen view where files can be shared
    std::string _noQuestCaption = "Just a photo";
    std::string _emptyTitle = "No photos yet";
    std::string _title = "Album";

    std::vector<Photo> photos_;
    int32_t _photoCount = 0;     // photos kept (for the dump)
    int32_t _viewed = -1;        // index into photos_ of the full-screen photo, -1 when closed
    int32_t _shareCount = 0;     // photos handed to the device (for the dump)
    const Texture2D* lastSeen_ = nullptr;
    bool subscribed_ = false;
    bool saveFailed_ = false;
};

}  // namespace sq
