// The EMF paint device: records written, WMF and EMF files, clipping, opacity, text, clipboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QPainter>

#include <KorvinaTest/ScratchDir.h>

#include <qwt_plot_renderer.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "GRAFO/Chart.h"
#include "GRAFO/EmfPaintDevice.h"
#include "GRAFO/EmfPaintEngine.h"
#include "GRAFO/LineSeriesContentModel.h"

extern "C" {
#include <emf2svg.h>
}

namespace {

// One EMF record. The bytes include the leading type and size fields, so the offsets used in the
// tests count from the start of the record.
struct Record {
	uint32_t type;
	QByteArray bytes;
};

// Copies four bytes instead of casting the pointer, because the offset need not be aligned. The
// caller makes sure that four bytes are left.
uint32_t u32(const QByteArray & b, int offset) {
	uint32_t v = 0;
	std::memcpy(&v, b.constData() + offset, 4);
	return v;
}

/*! Walks the EMF records; fails the test when a size does not fit. */
std::vector<Record> emfRecords(const QByteArray & data) {
	std::vector<Record> records;
	int pos = 0;
	// Each record starts with its type and its size in bytes, 8 bytes together, and the size leads
	// to the next record.
	while (pos + 8 <= data.size()) {
		const uint32_t type = u32(data, pos);
		const uint32_t size = u32(data, pos + 4);
		EXPECT_GE(size, 8u);
		EXPECT_LE(pos + int(size), data.size());
		// The checks above only note a failure and go on, so the loop has to stop here: a size of
		// 0 would never move the position forward.
		if (size < 8 || pos + int(size) > data.size())
			break;
		records.push_back(Record{ type, data.mid(pos, int(size)) });
		pos += int(size);
	}
	EXPECT_EQ(pos, data.size());
	return records;
}

const uint32_t EMR_HEADER = 1, EMR_POLYLINE = 4, EMR_EOF = 14, EMR_SELECTCLIPPATH = 67, EMR_EXTTEXTOUTW = 84,
			   EMR_ALPHABLEND = 114, EMR_EXTCREATEPEN = 95;

QByteArray readFile(const std::string & path) {
	QFile f(QString::fromStdString(path));
	EXPECT_TRUE(f.open(QIODevice::ReadOnly));
	return f.readAll();
}

// Takes the data by value because the converter wants a writable buffer; the caller's bytes stay
// unchanged.
std::string toSvg(QByteArray data) {
	generatorOptions options;
	// Options that are not set below must be zero rather than random stack content.
	std::memset(&options, 0, sizeof(options));
	options.nameSpace = const_cast<char *>("");
	options.svgDelimiter = true;
	options.imgWidth = 0;
	options.imgHeight = 0;
	char * out = nullptr;
	size_t len = 0;
	const int ok = emf2svg(data.data(), static_cast<size_t>(data.size()), &out, &len, &options);
	EXPECT_NE(ok, 0);
	// The converter allocates the output, so it is copied into the string before it is freed. If
	// there is none, the result is an empty string.
	std::string svg = out != nullptr ? std::string(out, len) : std::string();
	std::free(out);
	return svg;
}

} // namespace


TEST(EmfPaintDevice, LongPolylineInThreePieces) {
	KorvinaTest::ScratchDir dir;
	const std::string file = dir.path("line.emf");
	{
		// The inner block ends the life of painter and device before the file is read back.
		EmfPaintDevice device(QSize(700, 300), QString::fromStdString(file));
		QPainter painter(&device);
		QPolygonF line;
		for (int i = 0; i < 600; ++i)
			line << QPointF(i, 100 + (i % 7) * 10);
		painter.setPen(QPen(Qt::red, 2));
		painter.drawPolyline(line);
		EXPECT_TRUE(painter.end());
	}
	const QByteArray data = readFile(file);
	const std::vector<Record> records = emfRecords(data);
	ASSERT_FALSE(records.empty());
	EXPECT_EQ(records.front().type, EMR_HEADER);
	EXPECT_EQ(records.back().type, EMR_EOF);
	// The header holds the size of the whole file at offset 48 and the number of records at offset
	// 52; both must match what was really written.
	EXPECT_EQ(u32(records.front().bytes, 48), uint32_t(data.size()));
	EXPECT_EQ(u32(records.front().bytes, 52), uint32_t(records.size()));
	int polylines = 0, segments = 0;
	for (const Record & r : records)
		if (r.type == EMR_POLYLINE) {
			++polylines;
			// The point count follows the type, the size and the 16 bytes of bounds, hence offset
			// 24. A piece with n points draws n - 1 segments.
			segments += int(u32(r.bytes, 24)) - 1;
		}
	EXPECT_EQ(polylines, 3);
	// 600 points make 599 segments. That none is lost over three pieces means each piece starts at
	// the last point of the one before, so 602 points are written in total.
	EXPECT_EQ(segments, 599);
	const std::string svg = toSvg(data);
	EXPECT_NE(svg.find("<svg"), std::string::npos);
}


TEST(EmfPaintDevice, FileKindsAndFailures) {
	KorvinaTest::ScratchDir dir;
	// The suffix decides the format regardless of case: "x.WMF" becomes a WMF file, while "x.wmfx"
	// is no WMF suffix and becomes an EMF file.
	for (const char * name : { "x.WMF", "x.wmfx" }) {
		const std::string file = dir.path(name);
		{
			EmfPaintDevice device(QSize(200, 100), QString::fromStdString(file));
			QPainter painter(&device);
			painter.setPen(Qt::black);
			painter.setBrush(Qt::blue);
			painter.drawRect(10, 10, 50, 30);
			painter.drawEllipse(QRectF(80, 10, 40, 30));
			painter.drawText(QPointF(20, 80), "Chart");
			EXPECT_TRUE(painter.end());
		}
		const QByteArray data = readFile(file);
		if (std::string(name) == "x.WMF") {
			// WMF: 18-byte header without placeable part, records walked to the EOF record at the end
			ASSERT_GE(data.size(), 24);
			EXPECT_NE(u32(data, 0), 0x9AC6CDD7u);
			uint32_t words = 0;
			std::memcpy(&words, data.constData() + 6, 4);
			// WMF sizes are counted in 16-bit words, so they are doubled to get bytes, here and in
			// the records below.
			EXPECT_EQ(int(words) * 2, data.size());
			int pos = 18;
			// Starts with a value other than 0, so the check after the loop fails if no end record
			// is found.
			uint16_t function = 0xffff;
			while (pos + 6 <= data.size()) {
				const uint32_t size = u32(data, pos) * 2;
				// A record has at least a 4-byte size and a 2-byte function number. Leaving the
				// test here also keeps a size of 0 from looping forever.
				ASSERT_GE(size, 6u);
				std::memcpy(&function, data.constData() + pos + 4, 2);
				pos += int(size);
				if (function == 0)
					break;
			}
			EXPECT_EQ(function, 0);
			EXPECT_EQ(pos, data.size());
		}
		else {
			EXPECT_EQ(u32(data, 0), EMR_HEADER);
			EXPECT_EQ(data.mid(40, 4), QByteArray(" EMF"));
		}
	}
	// The folder does not exist, so the file cannot be written. The failure shows in the result of
	// end().
	EmfPaintDevice device(QSize(10, 10), QString::fromStdString(dir.path("missing/dir/x.emf")));
	QPainter painter(&device);
	painter.drawLine(0, 0, 5, 5);
	EXPECT_FALSE(painter.end());
}


TEST(EmfPaintDevice, MetricsAt96Dpi) {
	EmfPaintDevice device(QSize(960, 480));
	EXPECT_EQ(device.logicalDpiX(), 96);
	EXPECT_EQ(device.physicalDpiY(), 96);
	// 960 pixels at 96 dpi are 10 inches or 254 mm, and 480 pixels are 5 inches or 127 mm.
	EXPECT_EQ(device.widthMM(), 254);
	EXPECT_EQ(device.heightMM(), 127);
	EXPECT_EQ(device.depth(), 32);
}


TEST(EmfPaintDevice, OpacityOnlyForImagesAndClipOnlyWhereClipped) {
	KorvinaTest::ScratchDir dir;
	const std::string file = dir.path("op.emf");
	{
		EmfPaintDevice device(QSize(200, 100), QString::fromStdString(file));
		QPainter painter(&device);
		// The opacity applies to everything painted below, but only the image is expected to show
		// it; the pens stay opaque.
		painter.setOpacity(0.5);
		QImage image(4, 4, QImage::Format_ARGB32);
		image.fill(QColor(255, 0, 0, 200));
		painter.drawImage(QRectF(0, 0, 40, 40), image);
		painter.setPen(QPen(QColor(0, 0, 255), 3));
		painter.drawLine(0, 50, 100, 50);
		// Of the three lines only the one at y = 60 is drawn while clipping is on. The line after
		// it shows that the clip is really taken back.
		painter.setClipRect(QRect(10, 10, 50, 50));
		painter.drawLine(0, 60, 100, 60);
		painter.setClipping(false);
		painter.drawLine(0, 70, 100, 70);
		painter.end();
	}
	const QByteArray data = readFile(file);
	const std::string svg = toSvg(data);
	// read back: the clip path sits on the clipped line only
	std::size_t clipUses = 0;
	for (std::size_t pos = svg.find("clip-path=\"url("); pos != std::string::npos; pos = svg.find("clip-path=\"url(", pos + 1))
		++clipUses;
	EXPECT_EQ(clipUses, 1u);
	const std::size_t use = svg.find("clip-path=\"url(");
	ASSERT_NE(use, std::string::npos);
	// The element that uses the clip path must contain the coordinate 60, which ties it to the
	// second line.
	EXPECT_NE(svg.substr(use, svg.find('\n', use) - use).find("60.0000"), std::string::npos);
	const std::vector<Record> records = emfRecords(data);
	int blends = 0, clips = 0, polylinesAfterClip = 0;
	bool clipOpen = false;
	for (const Record & r : records) {
		if (r.type == EMR_ALPHABLEND) {
			++blends;
			// bitmap bits: premultiplied BGRA; alpha 200 * 0.5 = 100
			const uint32_t offBits = u32(r.bytes, 92);
			// Offset 92 of the record holds the position of the bitmap bits. The fourth byte there
			// is the alpha of the first pixel.
			const uint8_t alpha = static_cast<uint8_t>(r.bytes[int(offBits) + 3]);
			EXPECT_EQ(alpha, 100);
		}
		if (r.type == EMR_SELECTCLIPPATH) {
			++clips;
			// The clip counts as open from this record until the device context is restored, so
			// polylines in between are the clipped ones.
			clipOpen = true;
		}
		if (r.type == 34) // restore DC
			clipOpen = false;
		if (r.type == EMR_POLYLINE && clipOpen)
			++polylinesAfterClip;
		if (r.type == EMR_EXTCREATEPEN) {
			// pen colour is opaque blue whatever the opacity (COLORREF of the extended log pen)
			EXPECT_EQ(u32(r.bytes, 40) & 0xffffffu, 0xff0000u);
		}
	}
	EXPECT_EQ(blends, 1);
	EXPECT_EQ(clips, 1);
	EXPECT_EQ(polylinesAfterClip, 1);
}


TEST(EmfPaintDevice, RenderedChartKeepsAxisTitlesAsText) {
	KorvinaTest::ScratchDir dir;
	GRAFO::LineSeriesContentModel model;
	ZEK::UnitVector x, y;
	x.m_unit = ZEK::Unit("h");
	y.m_unit = ZEK::Unit("C");
	for (int i = 0; i < 50; ++i) {
		x.m_data.push_back(i);
		y.m_data.push_back(i % 10);
	}
	model.addDataSet(x, y, "T");
	model.setAxisData(QString("Temperature"), 1, GRAFO::AbstractCartesianChartModel::AxisTitleText);
	model.setAxisData(QString("Hours"), 0, GRAFO::AbstractCartesianChartModel::AxisTitleText);
	GRAFO::Chart chart;
	chart.resize(500, 350);
	chart.setModel(&model);
	const std::string file = dir.path("chart.emf");
	{
		EmfPaintDevice device(QSize(500, 350), QString::fromStdString(file));
		QwtPlotRenderer renderer;
		renderer.renderTo(&chart, device);
	}
	const QByteArray data = readFile(file);
	int texts = 0;
	for (const Record & r : emfRecords(data))
		if (r.type == EMR_EXTTEXTOUTW)
			++texts;
	// More than five text records means that scale labels are written as text too, not just the
	// two titles.
	EXPECT_GT(texts, 5);
	const std::string svg = toSvg(data);
	EXPECT_NE(svg.find("Temperature"), std::string::npos);
	EXPECT_NE(svg.find("Hours"), std::string::npos);
}


TEST(EmfPaintDevice, MissingFontFallsBackWithTwoWarnings) {
	// Static, because a message handler is a plain function pointer and its lambda cannot capture
	// local variables. It keeps its content between runs of the test, hence the clear.
	static QStringList warnings;
	warnings.clear();
	const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString & msg) {
		warnings << msg;
	});
	// Both functions return a reference to a replaceable hook shared by all paint engines. The old
	// ones are copied here and put back below, otherwise later tests would run with the fake
	// fonts.
	auto savedAvailable = EmfPaintEngine::familyAvailable();
	auto savedFallback = EmfPaintEngine::fallbackFamily();
	EmfPaintEngine::familyAvailable() = [](const QString &) { return false; };
	EmfPaintEngine::fallbackFamily() = []() { return QString("Replacement Sans"); };
	{
		EmfPaintDevice device(QSize(100, 50));
		QPainter painter(&device);
		painter.setFont(QFont("Helvetica", 10));
		painter.drawText(QPointF(5, 20), "x");
		painter.end();
	}
	EmfPaintEngine::familyAvailable() = savedAvailable;
	EmfPaintEngine::fallbackFamily() = savedFallback;
	// The hooks and the message handler are restored before the first ASSERT, which would leave
	// the test at once on failure.
	qInstallMessageHandler(previous);
	ASSERT_EQ(warnings.size(), 2);
	EXPECT_TRUE(warnings[0].startsWith("EmfEngine::drawTextItem(): font family '"));
	EXPECT_TRUE(warnings[0].endsWith("' is not available."));
	EXPECT_EQ(warnings[1], QString("Font replaced with: 'Replacement Sans'"));
}


TEST(EmfPaintDevice, ClipboardGetsEmfAndImage) {
	{
		// Without a file name the result goes to the clipboard when painting ends, and it stays
		// there after the device is gone.
		EmfPaintDevice device(QSize(120, 80));
		QPainter painter(&device);
		painter.fillRect(QRect(10, 10, 50, 30), Qt::green);
		EXPECT_TRUE(painter.end());
	}
	const QMimeData * mime = QApplication::clipboard()->mimeData();
	ASSERT_NE(mime, nullptr);
	ASSERT_TRUE(mime->hasFormat("image/x-emf"));
	const QByteArray emf = mime->data("image/x-emf");
	EXPECT_EQ(u32(emf, 0), EMR_HEADER);
	EXPECT_NE(toSvg(emf).find("<svg"), std::string::npos);
	ASSERT_TRUE(mime->hasImage());
	const QImage image = qvariant_cast<QImage>(mime->imageData());
	EXPECT_EQ(image.size(), QSize(120, 80));
	// The pixel (30, 20) lies inside the filled rectangle, which covers x from 10 to 59 and y from
	// 10 to 39.
	EXPECT_EQ(QColor(image.pixel(30, 20)), QColor(Qt::green));
}
