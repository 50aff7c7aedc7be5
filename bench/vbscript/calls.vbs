' Calls: a two-argument function (one ByVal) and a Sub updating its caller's variable.
Function Blend(ByVal a, b)
  a = a * 7 + b
  Blend = a Mod 1009
End Function

Sub Bump(counter, ByVal amount)
  counter = counter + amount
End Sub

Function Run(n)
  Dim i, acc, total
  acc = 0
  total = 0
  For i = 1 To n
    acc = Blend(i, acc)
    Bump total, acc Mod 3
  Next
  Run = acc & " " & total
End Function
