# Dark pixels of a pgm rendering of an EPS file inside a box of PostScript
# points: ink_in_box.py FILE.eps FILE.pgm X0 X1 Y0 Y1.
import sys
def load(p):
    d=open(p,'rb').read(); toks=[]; i=0
    while len(toks)<4:
        while d[i:i+1].isspace(): i+=1
        if d[i:i+1]==b'#':
            while d[i:i+1]!=b'\n': i+=1
            continue
        j=i
        while not d[j:j+1].isspace(): j+=1
        toks.append(d[i:j]); i=j
    return int(toks[1]),int(toks[2]),d[i+1:]
eps,pgm=sys.argv[1],sys.argv[2]
x0,x1,y0,y1=map(int,sys.argv[3:7])
bb=[l for l in open(eps,errors='replace') if l.startswith('%%BoundingBox')][0].split()[1:]
llx,lly,urx,ury=map(int,bb)
w,h,px=load(pgm)
dark=0
for y in range(y0,y1+1):
    for x in range(x0,x1+1):
        i=x-llx; j=ury-1-y
        if 0<=i<w and 0<=j<h and px[j*w+i]<128: dark+=1
print(dark)
