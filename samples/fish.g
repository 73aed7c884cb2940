#d
   0:   #FFFFFF   white
   1:X  #000000   black
: rows
2 1
4 2
7
4 2
2 1
: columns
3
5
5
3
1
1
3
2 2
