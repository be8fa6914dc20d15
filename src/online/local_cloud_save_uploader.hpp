#pragma once

#include <string>
#include <vector>

#include "online/i_cloud_save_uploader.hpp"

namespace velmora {

// Cloud save while no backend is present: nobody is signed in. Tests sign a player in and read the
// uploads back.
class LocalCloudSaveUploader : public ICloudSaveUploader {
public:
    bool IsSignedIn() const override { return signedIn_; }
    void Upload(const std::string& json) override { uploads_.push_back(json); }

    void SetSignedIn(bool signedIn) { signedIn_ = signedIn; }
    const std::vector<std::string>& uploads() const { return uploads_; }

private:
    bool signedIn_ = false;
    std::vector<std::string> uploads_;
};

}  // namespace velmora
