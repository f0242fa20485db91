*DEMO    95031412:30:45
&        01
020340053426350080700
SET SPARKLER( 320, 200)
50xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
51yyyyyyyyyyyyyyyyyyyyyyy
5412
