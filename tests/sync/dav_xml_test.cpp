// The WebDAV answers read with a streaming reader: the properties of a multistatus as real servers
// write them, and answers that must be refused without expanding or recursing: a DTD with entities
// (a billion laughs), an undeclared entity, a deep nesting, broken XML.

#include "sync/dav_xml.h"

#include <gtest/gtest.h>

namespace {

// As Radicale writes it, with a property the server does not have under a 404 propstat.
const QByteArray Listing =
    "<?xml version='1.0' encoding='utf-8'?>\n<multistatus xmlns=\"DAV:\" "
    "xmlns:C=\"urn:ietf:params:xml:ns:caldav\">"
    "<response><href>/alice/cal/</href><propstat><prop><resourcetype><C:calendar /><collection />"
    "</resourcetype><C:supported-calendar-component-set><C:comp name=\"VTODO\" /><C:comp name=\"vevent\" />"
    "</C:supported-calendar-component-set></prop><status>HTTP/1.1 200 OK</status></propstat>"
    "<propstat><prop><getetag /></prop><status>HTTP/1.1 404 Not Found</status></propstat></response>"
    "<response><href>/alice/cal/a%40b.ics</href><propstat><prop><getetag>\"b89\"</getetag><resourcetype />"
    "</prop><status>HTTP/1.1 200 OK</status></propstat></response>"
    "<response><href>/alice/cal/gone.ics</href><status>HTTP/1.1 404 Not Found</status></response>"
    "</multistatus>";

// The first response has two propstats, and the getetag named only under the 404 propstat must
// leave ETag empty; the third response, answered 404 as a whole with no propstat, must not appear,
// which leaves two resources.
TEST(ReadMultistatus, ResourcesWithTheirTypesAndETags) {
    const std::vector<DavResource> resources = ReadMultistatus(Listing);
    ASSERT_EQ(resources.size(), 2u);
    EXPECT_EQ(resources[0].Href, QStringLiteral("/alice/cal/"));
    EXPECT_TRUE(resources[0].Collection);
    EXPECT_TRUE(resources[0].Calendar);
    EXPECT_FALSE(resources[0].AddressBook);
    EXPECT_EQ(resources[0].ETag, QString());
    // Component names come back upper-cased and in document order, so "vevent" is read as "VEVENT"
    // after "VTODO".
    EXPECT_EQ(resources[0].Components, (QStringList{QStringLiteral("VTODO"), QStringLiteral("VEVENT")}));
    EXPECT_EQ(resources[1].Href, QStringLiteral("/alice/cal/a%40b.ics"));
    EXPECT_EQ(resources[1].ETag, QStringLiteral("\"b89\""));
    EXPECT_FALSE(resources[1].Collection);
    // A resource without a supported component set has no Components value at all, which tells it
    // apart from a collection that lists none.
    EXPECT_FALSE(resources[1].Components.has_value());
}

// Xandikos names its namespaces ns0, ns1…; an address book is told apart.
TEST(ReadMultistatus, PrefixesAreTheServersOwn) {
    // Elements are matched by namespace, not by prefix: DAV: is bound to ns0 and CardDAV to ns3
    // here, and the status comes before the prop inside the propstat, so the reader must not
    // depend on the order of the two.
    const std::vector<DavResource> resources = ReadMultistatus(
        "<ns0:multistatus xmlns:ns0=\"DAV:\" xmlns:ns3=\"urn:ietf:params:xml:ns:carddav\"><ns0:response>"
        "<ns0:href>/user/contacts/addressbook/</ns0:href><ns0:propstat><ns0:status>HTTP/1.1 200 "
        "OK</ns0:status>"
        "<ns0:prop><ns0:resourcetype><ns0:collection /><ns3:addressbook /></ns0:resourcetype></ns0:prop>"
        "</ns0:propstat></ns0:response></ns0:multistatus>");
    ASSERT_EQ(resources.size(), 1u);
    EXPECT_TRUE(resources[0].AddressBook);
    EXPECT_FALSE(resources[0].Calendar);
}

TEST(ReadMultistatus, RefusesWithoutExpandingOrRecursing) {
    // Ten entity levels: l0 is "ha" and each lN holds ten references to lN-1, so expanding l9
    // would give 10^9 copies of "ha", two billion characters; the reader has to stop at the
    // DOCTYPE instead.
    QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE d [\n<!ENTITY l0 \"ha\">\n";
    for (int level = 1; level < 10; ++level)
        laughs += QStringLiteral("<!ENTITY l%1 \"%2\">\n")
                      .arg(level)
                      .arg(QStringLiteral("&l%1;").arg(level - 1).repeated(10))
                      .toUtf8();
    laughs +=
        "]>\n<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>&l9;</d:href></d:response></d:multistatus>";
    // 100000 open elements, far past the limit of 32, so a reader that recursed once per element
    // would run out of stack before reaching the end.
    const QByteArray deep = QByteArray("<d:multistatus xmlns:d=\"DAV:\">") +
                            QByteArray("<d:x>").repeated(100000) + QByteArray("</d:x>").repeated(100000) +
                            "</d:multistatus>";
    const struct {
        const char* Name;
        QByteArray Xml;
        const char* Message;
    } cases[] = {
        {"billion laughs", laughs, "the answer declares a document type, which is not read"},
        {"undeclared entity",
         "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>&x;</d:href></d:response></d:multistatus>",
         "the answer is not well-formed XML"},
        {"deep nesting", deep, "the answer nests deeper than 32 elements"},
        {"broken", "<d:multistatus xmlns:d=\"DAV:\"><d:response>", "the answer is not well-formed XML"},
        {"a web page", "<html><body>Welcome</body></html>", "the answer is not a WebDAV multistatus"},
    };
    // Each case must throw DavXmlError, and a normal return counts as a failure; the message is
    // compared as a prefix (rfind at position 0), so detail may follow the expected text.
    for (const auto& entry : cases) {
        try {
            ReadMultistatus(entry.Xml);
            ADD_FAILURE() << entry.Name << " was read";
        } catch (const DavXmlError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(entry.Message, 0), 0u)
                << entry.Name << ": " << error.what();
        }
    }
    // The condition search refuses the same DOCTYPE answer by returning false, without throwing
    // and without expanding &l9;.
    EXPECT_FALSE(NamesCondition(laughs, u"href"));
}

// The condition is found by its local name whatever the prefix, both as a direct child of a root
// error element and nested inside a multistatus response.
TEST(NamesCondition, FindsThePreconditionAnywhere) {
    EXPECT_TRUE(
        NamesCondition("<?xml version='1.0'?><error xmlns=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\">"
                       "<C:no-uid-conflict /></error>",
                       u"no-uid-conflict"));
    EXPECT_TRUE(
        NamesCondition("<ns0:multistatus xmlns:ns0=\"DAV:\" xmlns:ns1=\"urn:ietf:params:xml:ns:caldav\">"
                       "<ns0:response><ns0:status>HTTP/1.1 412 Precondition Failed</ns0:status><ns0:error>"
                       "<ns1:no-uid-conflict /></ns0:error></ns0:response></ns0:multistatus>",
                       u"no-uid-conflict"));
    // Another condition does not count, and an empty body gives false rather than an error.
    EXPECT_FALSE(NamesCondition("<error xmlns=\"DAV:\"><valid-calendar-data/></error>", u"no-uid-conflict"));
    EXPECT_FALSE(NamesCondition("", u"no-uid-conflict"));
}

} // namespace
