#pragma once

#include <string>

namespace velmora {

// Mirrors the player's record to the cloud database while a player is signed in.
class ICloudSaveUploader {
public:
    virtual ~ICloudSaveUploader() = default;
    virtual bool IsSignedIn() const = 0;
    // Sends the whole record as JSON text. Failures are the uploader's own to log; the caller does
    // not retry.
    virtual void Upload(const std::string& json) = 0;
};

}  // namespace velmora
