#pragma once
// The device services' settings and the house adverts, from assets/settings/services.json and
// assets/ui/house_ads.json. Read once; a data error names the file and the field.
namespace wc {

void LoadServiceSettings();

} // namespace wc
