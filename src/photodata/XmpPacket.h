#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <string_view>

namespace GeneralModule {

// Gives each simple value of an XMP packet's properties, in the namespaces photographs' data comes in (Dublin
// Core, EXIF, Photoshop, IPTC extension, MWG and Microsoft regions), under the key the EXIF library names it
// by: "Xmp.dc.subject" once for each item of the bag, "Xmp.mwg-rs.Regions/mwg-rs:RegionList[1]/mwg-rs:Name"
// inside structures. Reads the forms the RDF of XMP is written in: properties as attributes or elements,
// rdf:Bag, rdf:Seq and rdf:Alt, structures as rdf:parseType="Resource", as an rdf:Description or as the
// attributes of their element. False, with some values given or none, when the packet is no well-formed XML.
using XmpProperty = std::function<void(std::string_view key, const QString &value)>;
bool readXmpPacket(QByteArrayView packet, const XmpProperty &property);

} // namespace GeneralModule
