// The age gate: a three-line birth-year picker with up and down buttons and a confirm button.
// The picked year is stored as "AGE" (it sets the content rating of the adverts) and the game goes
// on to the scene at position 1 of the build list. The picker starts between 2009 and 2010: the
// first up shows 2010, the first down 2009; then each press moves one year, from 1901 to this year.
#pragma once
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

class Yeardetails : public kv::Component {
    KV_COMPONENT(Yeardetails)
public:
    kv::CompRef<kv::UILabel> yearText, decYearText, incYearText;  // middle, lower, upper line
    std::vector<int> years;   // 2010 up to this year
    std::vector<int> years1;  // 2009 down to 1901
    int i = 0;
    int matchYear = 0;  // the year on the middle line; 0 before the first pick
    bool incClick = false, decclick = false;
    kv::ObjectRef textDot;          // the hint shown until the first press
    kv::ObjectRef disable, enable;  // the confirm button's inactive and active forms
    kv::ObjectRef yearpos;
    std::string privacyPolicyUrl;
    static constexpr int kFirstYear = 1901;
    static constexpr int kFirstUpYear = 2010;
    static void bindFields(kv::FieldBinder<Yeardetails>& b);

    void start() override;
    void increaseYear();
    void decreaseYear();
    void saveandNext();
    void openPrivacy();
    void getAllNumbersBetween(int from, int to);

private:
    static void followNewAge();
    int currentYear() const;
    void onPress();
    void showLines();
};
