# Writes one colour decision as the three CDL document kinds with the colour-management library
# and prints, per file, the path and the ten values the library reads back from it.
import sys
import PyOpenColorIO as O
out = sys.argv[1]
t = O.CDLTransform()
t.setSlope([1.25, 0.5, 2.0]); t.setOffset([-0.125, 0.00001, 0.1]); t.setPower([0.9, 1.0, 1.1]); t.setSat(0.75)
t.setID('take1')
g = O.GroupTransform(); g.appendTransform(t)
for name, ext in [('ColorDecisionList', 'cdl'), ('ColorCorrectionCollection', 'ccc'), ('ColorCorrection', 'cc')]:
    path = '%s/take1.%s' % (out, ext)
    g.write(formatName=name, config=O.Config.CreateRaw(), fileName=path)
    r = O.CDLTransform.CreateFromFile(path, '')
    print(path, *['%.9g' % v for v in list(r.getSlope()) + list(r.getOffset()) + list(r.getPower()) + [r.getSat()]])
