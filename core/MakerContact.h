#pragma once

#include <QString>

// The maker's web site and e-mail address, shown by the About box, the Help menu, the print
// footer and the newer-version message. Neutral placeholders until the product has its own.
QString makerWebSiteAddress();
QString makerEmailAddress();
