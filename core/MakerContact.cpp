/*
 * Returns the maker's web site and e-mail address as fixed strings.
 */
#include "MakerContact.h"

using namespace Qt::Literals::StringLiterals;

QString makerWebSiteAddress()
{
    return u"http://www.orvanta.example"_s;
}

QString makerEmailAddress()
{
    return u"support@orvanta.example"_s;
}
