#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "KorOverlayUpperLayer.h"

/*! The place in the upper folder of an overlay, after the mount table: the mount a path is on is
	the one with the longest mount point above it (a mount over a part of the overlay hides that
	part), the last one listed where several share a point; a mount of a sub-folder of the overlay
	adds that folder; names are unescaped (also the overlay's own escapes of a comma, a colon and a
	backslash); an upper folder named relative to where the mount was made, an overlay that names no
	upper folder, and any other file system, give none. */
TEST(KorOverlayUpperLayer, ThePlaceInTheUpperFolderFollowsTheMountTable) {
	const QByteArray table =
		"22 1 252:1 / / rw,relatime shared:1 - ext4 /dev/vda1 rw\n"
		"40 22 0:41 / /srv/ov rw,relatime - overlay overlay rw,lowerdir=/srv/lo,upperdir=/srv/up,workdir=/srv/wk\n"
		"41 40 0:42 / /srv/ov/tmp rw - tmpfs tmpfs rw\n"
		"42 22 0:41 /proj /home/u/proj rw,relatime - overlay overlay rw,lowerdir=/srv/lo,upperdir=/srv/up,workdir=/srv/wk\n"
		"43 22 0:43 / /mnt/my\\040disk rw master:3 - overlay overlay rw,lowerdir=/l,upperdir=/u\\054p\\040x,workdir=/w\n"
		"44 22 0:44 / /mnt/fuse rw,nosuid - fuse.fuse-overlayfs fuse-overlayfs rw,user_id=0\n"
		"45 22 0:45 / /mnt/ro rw - overlay overlay ro,lowerdir=/a:/b\n"
		"46 22 0:46 / /mnt/twice rw - overlay overlay rw,lowerdir=/l1,upperdir=/u1,workdir=/w1\n"
		"47 22 0:47 / /mnt/twice rw - overlay overlay rw,lowerdir=/l2,upperdir=/u2,workdir=/w2\n"
		"48 22 0:48 / /mnt/comma rw - overlay overlay rw,lowerdir=/l,upperdir=/srv/u\\040p\\134\\0541,workdir=/w\n"
		"49 22 0:49 / /mnt/signs rw - overlay overlay rw,lowerdir=/l,upperdir=/srv/a\\134:b\\134\\134c,workdir=/w\n"
		"50 22 0:50 / /mnt/relative rw - overlay overlay rw,lowerdir=e4/lo,upperdir=e4/up,workdir=e4/wk\n"
		"broken line\n";
	const struct {
		const char *	path;
		const char *	upper;
	} cases[] = {
		{ "/srv/ov/proj/Wall1D.k6p", "/srv/up/proj/Wall1D.k6p" },
		{ "/srv/ov", "/srv/up" },
		{ "/srv/ovx/Wall1D.k6p", "" },						// no folder of the overlay
		{ "/srv/ov/tmp/Wall1D.k6p", "" },					// below a mount over a part of it
		{ "/home/u/proj/a/Wall1D.k6p", "/srv/up/proj/a/Wall1D.k6p" },
		{ "/mnt/my disk/Wall1D.k6p", "/u,p x/Wall1D.k6p" },
		{ "/mnt/fuse/Wall1D.k6p", "" },
		{ "/mnt/ro/Wall1D.k6p", "" },						// only lower folders
		{ "/mnt/twice/Wall1D.k6p", "/u2/Wall1D.k6p" },
		{ "/mnt/comma/Wall1D.k6p", "/srv/u p,1/Wall1D.k6p" },	// the overlay's own escape of a comma
		{ "/mnt/signs/Wall1D.k6p", "/srv/a:b\\c/Wall1D.k6p" },	// ... of a colon and a backslash
		{ "/mnt/relative/Wall1D.k6p", "" },					// where the mount was made is not known
		{ "/home/u/Wall1D.k6p", "" },
		{ "Wall1D.k6p", "" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.path);
		EXPECT_EQ(QString(c.upper), KorOverlayUpperLayer::upperPathOf(QString(c.path), table));
	}
}
