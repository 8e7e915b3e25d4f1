// Content reads clips, controllers and both components through describe; every field must be
// of a kind the content reader understands.
#include "AnimTestKit.h"

#include "platform/core/Fields.h"

namespace {
// Walks every field (and one element of every list) and notes what it could not handle.
class FieldCensus : public FieldVisitor {
public:
    std::vector<std::string> fields, unsupportedTypes;

protected:
    bool beginField(const char* name) override {
        fields.push_back(name);
        return true;
    }
    void boolean(bool&) override {}
    void integer(std::int64_t&, std::int64_t, std::int64_t) override {}
    void number(double&, bool) override {}
    void text(std::string&) override {}
    void floats(float*, int) override {}
    void rotation(Quaternion&) override {}
    void color(Color&) override {}
    void enumeration(std::int64_t&, const EnumInfo* info) override {
        if (!info) unsupportedTypes.push_back("enum without names in " + fields.back());
    }
    bool beginList(std::size_t& count) override {
        count = 1;
        return true;
    }
    bool beginElement(std::size_t) override { return true; }
    bool beginStruct() override { return true; }
    void reference(const RefTarget&, std::uint32_t&, std::uint32_t&) override {}
    void asset(const std::type_info&, std::shared_ptr<void>&) override {}
    void unsupported(const std::type_info& type) override {
        unsupportedTypes.push_back(type.name());
    }
};

template <class T>
FieldCensus census(T& value) {
    FieldCensus v;
    value.describe(v);
    return v;
}
}  // namespace

TEST(Describe, EveryFieldIsReadableByContent) {
    AnimationClip clip;
    AnimatorController controller;
    Animation animation;
    Animator animator;
    for (const FieldCensus& c :
         {census(clip), census(controller), census(animation), census(animator)}) {
        EXPECT_FALSE(c.fields.empty());
        EXPECT_EQ(c.unsupportedTypes, std::vector<std::string>{});
    }
    // The nested records content writes most.
    const auto clipFields = census(clip).fields;
    for (const char* name :
         {"wrapMode", "path", "property", "keys", "inTangent", "functionName", "intParameter"}) {
        EXPECT_NE(std::find(clipFields.begin(), clipFields.end(), name), clipFields.end()) << name;
    }
}
